// SPDX-License-Identifier: MIT
#include "web/CellRowCounter.h"
#include "web/CellClassifier.h"
#include "web/CircleSpans.h"
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include "image/BWImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace zv {
namespace {

// A black/white picture, one byte a pixel, as a decode tells its rows.
struct TRows {
    int Width;
    int Height;
    std::vector<uint8_t> Sky;
    const uint8_t* Row(int y) const { return Sky.data() + size_t(y) * size_t(Width); }
};

TRows Noise(int width, int height, uint32_t seed) {
    TRows rows{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    uint32_t state = seed;
    for (uint8_t& pixel : rows.Sky) {
        state = state * 1664525u + 1013904223u;
        pixel = (state >> 24) < 100 ? 255 : 0;
    }
    return rows;
}

void Copy(const TRows& rows, TBWImage& image) {
    image.SetSize(rows.Width, rows.Height);
    for (int y = 0; y < rows.Height; ++y)
        image.SetRow(y, rows.Row(y));
}

// Every row told to counter, in order, as a decode of version tells them.
void Tell(TCellRowCounter& counter, const TRows& rows, uint64_t version) {
    counter.Start(rows.Width, rows.Height, version);
    for (int y = 0; y < rows.Height; ++y)
        counter.Row(y, rows.Row(y));
}

struct TWebCase {
    TGridLoc Loc;
    int Lens;
    double EdgeZenith;
};

void PrintTo(const TWebCase& c, std::ostream* os) {
    *os << c.Loc.CenterX << "," << c.Loc.CenterY << " r" << c.Loc.Radius << " north " << c.Loc.North
        << " lens " << c.Lens << " edge " << c.EdgeZenith;
}

void SetWeb(TGrid& grid, const TWebCase& c) {
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    grid.SetEdgeZenith(c.EdgeZenith);
}

// The counts taken row by row as the rows come give every cell what
// counting the finished image gives, and the openness that follows.
class CellRowCounterTest : public testing::TestWithParam<TWebCase> {};

TEST_P(CellRowCounterTest, CountsEqualThoseOfTheFinishedImage) {
    TGrid grid;
    SetWeb(grid, GetParam());
    TCellRowCounter counter;
    TBWImage image;
    // Two photographs under one web (the runs found once), then one of
    // another size.
    const TRows photographs[] = {Noise(230, 170, 1), Noise(230, 170, 2), Noise(171, 229, 3)};
    uint64_t version = 10;
    for (const TRows& rows : photographs) {
        counter.Prepare(grid);
        Tell(counter, rows, ++version);
        Copy(rows, image);
        const TCellCountsOnImage* counts =
            counter.CountsFor(grid, rows.Width, rows.Height, version);
        if (GetParam().Loc.Radius <= 0) {
            EXPECT_EQ(counts, nullptr) << "a web of no circle is counted another way";
            continue;
        }
        ASSERT_NE(counts, nullptr);
        // No pixel off the image is sky, so the sky of the whole circle is
        // the sky on the image.
        EXPECT_EQ(counts->Sky, grid.CountCells(image).Sky);
        TCells expected(grid.GetCellCount());
        grid.SampleCells(image, expected);
        TCells cells(grid.GetCellCount());
        grid.SampleCells(image, cells, TSampleRule(), nullptr, counts);
        for (int j = 0; j < TGrid::kCellCount; ++j)
            EXPECT_EQ(cells.GetCell(j).GetOpenness(), expected.GetCell(j).GetOpenness())
                << "cell " << j << " of " << rows.Width << " x " << rows.Height;
    }
}

// The runs of a row's pixels give each pixel the cell the classifier gives
// it (none beyond the last ring), and a row's runs are its own whatever runs
// came before them.
TEST_P(CellRowCounterTest, RunsGiveEveryPixelItsCell) {
    TGrid grid;
    SetWeb(grid, GetParam());
    const TCellClassifier classifier(grid);
    const int64_t r = grid.GetGridLoc().Radius;
    std::vector<TZoneClassifier::TRun> runs;
    for (int64_t dy = -r; dy <= r; ++dy) {
        const int64_t h = CircleHalfWidth(r, dy);
        // The whole row, and a piece of it that lies in one cell or few.
        for (const auto& [first, last] :
             {std::pair<int64_t, int64_t>{-h, h}, std::pair<int64_t, int64_t>{h / 2, h / 2 + 2}}) {
            const size_t begin = runs.size();
            classifier.RunsOfSpan(dy, first, last, runs);
            int64_t dx = first;
            for (size_t i = begin; i < runs.size(); ++i) {
                ASSERT_GT(runs[i].Count, 0);
                for (int32_t k = 0; k < runs[i].Count; ++k, ++dx) {
                    const int32_t cell = classifier.CellAt(dx, dy);
                    const int32_t expected = cell >= 0 && cell < TGrid::kCellCount ? cell : -1;
                    ASSERT_EQ(runs[i].Zone, expected) << "dx " << dx << " dy " << dy;
                }
            }
            EXPECT_EQ(dx, last + 1) << "dy " << dy;
        }
    }
}

// A run longer than a run's count can hold is split, each part in its zone.
TEST(CellRowCounter, RunsLongerThanACountHoldsAreSplit) {
    TGrid grid;
    grid.SetGridLoc({0, 0, 1000000, 45.0});
    const TCellClassifier classifier(grid);
    std::vector<TZoneClassifier::TRun> runs;
    classifier.RunsOfSpan(0, 1, 300000, runs);
    int64_t dx = 1;
    bool split = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        split = split || (i > 0 && runs[i].Zone == runs[i - 1].Zone);
        for (int32_t k = 0; k < runs[i].Count; ++k, ++dx)
            ASSERT_EQ(runs[i].Zone, classifier.CellAt(dx, 0)) << dx;
    }
    EXPECT_EQ(dx, 300001);
    EXPECT_TRUE(split);
}

std::vector<TWebCase> Webs() {
    // On the image, across its edges, far beyond them, off it altogether,
    // tiny; north on a sector line, turned, huge; a lens field ending early.
    const TGridLoc locations[] = {
        {115, 85, 80, 45.0},  {115, 85, 80, 0.0},   {100, 90, 140, -137.3},
        {-40, 60, 190, 90.0}, {115, 85, 900, 12.5}, {900, 900, 300, 45.0},
        {60, 60, 1, 45.0},    {60, 60, 0, 45.0},    {115, 85, 84, 1e9}};
    std::vector<TWebCase> webs;
    for (const TGridLoc& loc : locations)
        for (int lens : {0, 1, 2})
            webs.push_back({loc, lens, 90.0});
    webs.push_back({{115, 85, 80, 45.0}, 0, 62.5});
    webs.push_back({{115, 85, 120, 200.0}, 1, 75.0});
    return webs;
}

INSTANTIATE_TEST_SUITE_P(Webs, CellRowCounterTest, testing::ValuesIn(Webs()));

// Counts are given only for the image and web they were taken from, and only
// once every row was told in order.
TEST(CellRowCounter, GivesNoCountsThatAreNotCurrent) {
    const TRows rows = Noise(120, 90, 5);
    TGrid grid;
    grid.SetGridLoc({60, 45, 50, 30.0});
    TCellRowCounter counter;
    counter.Prepare(grid);
    Tell(counter, rows, 3);
    EXPECT_NE(counter.CountsFor(grid, 120, 90, 3), nullptr);
    EXPECT_EQ(counter.CountsFor(grid, 120, 90, 4), nullptr) << "another version";
    EXPECT_EQ(counter.CountsFor(grid, 121, 90, 3), nullptr) << "another width";
    EXPECT_EQ(counter.CountsFor(grid, 120, 89, 3), nullptr) << "another height";

    struct TChange {
        const char* What;
        void (*Apply)(TGrid&);
    };
    const TChange changes[] = {
        {"centre",
         [](TGrid& g) {
             g.SetGridLoc({61, 45, 50, 30.0});
         }},
        {"radius",
         [](TGrid& g) {
             g.SetGridLoc({60, 45, 51, 30.0});
         }},
        {"north",
         [](TGrid& g) {
             g.SetGridLoc({60, 45, 50, 30.5});
         }},
        {"lens", [](TGrid& g) { g.SetLensType(2); }},
        {"field of view", [](TGrid& g) { g.SetEdgeZenith(80.0); }},
    };
    for (const TChange& change : changes) {
        TGrid moved;
        moved.SetGridLoc({60, 45, 50, 30.0});
        change.Apply(moved);
        EXPECT_EQ(counter.CountsFor(moved, 120, 90, 3), nullptr) << change.What;
    }

    // A decode that stops short, or tells a row twice or out of order.
    counter.Start(120, 90, 6);
    for (int y = 0; y + 1 < 90; ++y)
        counter.Row(y, rows.Row(y));
    EXPECT_EQ(counter.CountsFor(grid, 120, 90, 6), nullptr) << "a row short";
    counter.Start(120, 90, 7);
    for (int y = 0; y < 90; ++y)
        counter.Row(y == 40 ? 41 : y, rows.Row(y));
    EXPECT_EQ(counter.CountsFor(grid, 120, 90, 7), nullptr) << "a row out of order";

    // A web the openness counts another way is not counted at all.
    TGrid pointless;
    pointless.SetGridLoc({60, 45, 50, NAN});
    counter.Prepare(pointless);
    Tell(counter, rows, 8);
    EXPECT_EQ(counter.CountsFor(pointless, 120, 90, 8), nullptr);
}

} // namespace
} // namespace zv
