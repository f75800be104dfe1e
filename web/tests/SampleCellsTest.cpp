// SPDX-License-Identifier: MIT
#include "web/CellClassifier.h"
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include "image/BWImage.h"
#include "platform/Bitmap.h"
#include "platform/RowFollower.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <span>
#include <stdexcept>
#include <vector>

namespace zv {
namespace {

// Checks how the pixels of a photograph are counted into the web's cells as sky, other or unknown,
// and how openness follows from the counts. Images are filled with one value or with repeatable
// noise, then the normal counting is compared with an independent reference: the circle's
// definition, the direct formula, a count of the whole circle, or the same image in another
// format. Parameterised suites run one check over many webs, chosen for edges, odd norths and the
// three lenses. Counts are compared exactly, since they are whole numbers.
void Fill(TBitmap& image, uint8_t value) {
    for (int y = 0; y < image.Height(); ++y)
        std::memset(image.ScanLine(y), value, size_t(image.Width()) * 3);
}

// Sky and canopy pixels in a fixed pseudo-random pattern.
void FillNoise(TBitmap& image) {
    // A fixed seed gives the same image in each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
            state = state * 1664525u + 1013904223u;
            // The top four bits are used because the low bits of such a generator repeat after
            // short periods. Values 0 to 6 of 16 make sky, about 44 percent of the pixels.
            std::memset(row + x * 3, (state >> 28) < 7 ? 255 : 0, 3);
        }
    }
}

int64_t Sum(std::span<const int64_t> v) {
    // The start value's type is the type of the sum; a plain 0 would add up in int.
    return std::accumulate(v.begin(), v.end(), int64_t(0));
}

// Pixels of the circle, counted straight from its definition, that lie on a
// width x height image.
int64_t PixelsOnImage(const TGridLoc& loc, int64_t width, int64_t height) {
    int64_t count = 0;
    // Widened to 64 bits so that the squares below cannot overflow. A negative radius leaves both
    // loops empty and the count 0.
    const int64_t r = loc.Radius;
    for (int64_t dy = -r; dy <= r; ++dy)
        for (int64_t dx = -r; dx <= r; ++dx) {
            const int64_t x = loc.CenterX + dx;
            const int64_t y = loc.CenterY + dy;
            count += dx * dx + dy * dy <= r * r && x >= 0 && x < width && y >= 0 && y < height;
        }
    return count;
}

// The default web spans 100 to 500 in both directions and so lies wholly on the 600 x 600 image.
// The second sampling must replace the first one's openness.
TEST(SampleCells, AllWhiteGivesOneAndAllBlackZero) {
    const TGrid grid;
    TBitmap image(600, 600);
    TCells cells(grid.GetCellCount());
    Fill(image, 255);
    grid.SampleCells(image, cells);
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(cells.GetCell(i).GetOpenness(), 1.0) << i;
    Fill(image, 0);
    grid.SampleCells(image, cells);
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(cells.GetCell(i).GetOpenness(), 0.0) << i;
}

// On an all-white image the sky count must equal the circle's pixels on the image, and the rest of
// the circle must be counted as other, not dropped.
TEST(SampleCells, PixelsOffTheImageAreNotSky) {
    TBitmap image(400, 300);
    Fill(image, 255);
    const TGridLoc locations[] = {{300, 200, 200, 45.0},  // beyond the right and bottom
                                  {50, -20, 120, 10.0},   // above and left
                                  {-500, 100, 200, 0.0}}; // wholly left of the image
    for (const TGridLoc& loc : locations) {
        TGrid grid;
        grid.SetGridLoc(loc);
        const TCellCounts counts = grid.CountCells(image);
        EXPECT_EQ(Sum(counts.Sky), PixelsOnImage(loc, 400, 300)) << loc.CenterX;
        const TGridLoc atOrigin{0, 0, loc.Radius, 0.0};
        // Counts the whole circle from one quarter. Four quarters count each half-axis twice and
        // the centre four times; taking off two columns and two rows leaves the centre at 0, so 1
        // is added. For radius 1 that is 4 * 3 - 2 * 2 - 2 * 2 + 1 = 5.
        const int64_t inCircle = 4 * PixelsOnImage(atOrigin, 1 << 20, 1 << 20) -
                                 2 * PixelsOnImage(atOrigin, 1, 1 << 20) -
                                 2 * PixelsOnImage(atOrigin, 1 << 20, 1) + 1;
        EXPECT_EQ(Sum(counts.Sky) + Sum(counts.Other), inCircle) << loc.CenterX;
    }
    TGrid grid;
    grid.SetGridLoc({300, 200, 200, 0.0});
    TCells cells(360);
    grid.SampleCells(image, cells);
    // North up: west (cell 308 + 270 / (360 / 52) = 347) points right, off the image.
    EXPECT_LT(cells.GetCell(347).GetOpenness(), 0.5);
    // East is sector 90 / (360 / 52) = 13 and lies left of the centre, around columns 100 to 118.
    EXPECT_EQ(cells.GetCell(308 + 13).GetOpenness(), 1.0); // east, on the image
}

// With north 45 the centre has azimuth 135 and falls in cell 1, under each lens.
TEST(SampleCells, RadiusZeroVisitsOnlyTheCentre) {
    TGrid grid;
    grid.SetGridLoc({10, 10, 0, 45.0});
    TBitmap image(20, 20);
    Fill(image, 255);
    for (int lens : {0, 1, 2}) {
        grid.SetLensType(lens);
        const TCellCounts counts = grid.CountCells(image);
        EXPECT_EQ(counts.Sky[1], 1);
        EXPECT_EQ(Sum(counts.Sky), 1);
        EXPECT_EQ(Sum(counts.Other), 0);
    }
}

TEST(SampleCells, NegativeRadiusVisitsNothing) {
    TGrid grid;
    grid.SetGridLoc({10, 10, -5, 45.0});
    TBitmap image(20, 20);
    Fill(image, 255);
    TCells cells(360);
    // A value set beforehand shows that sampling also resets cells that got no pixel, and that 0
    // of 0 pixels gives openness 0.
    cells.GetCell(7).SetOpenness(0.5);
    grid.SampleCells(image, cells);
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(cells.GetCell(i).GetOpenness(), 0.0);
}

TEST(SampleCells, CellSizesOfDefaultWeb) {
    const TGrid grid;
    TBitmap image(600, 600);
    Fill(image, 0);
    const TCellCounts counts = grid.CountCells(image);
    for (int i = 0; i < 4; ++i) {
        // Ring 0 ends at radius 200 * 8.56 / 90 = 19.02, and its area is shared by four cells. The
        // bounds leave room for pixels on the cell edges.
        EXPECT_GT(counts.Other[i], 260) << i; // pi * 19.02^2 / 4 = 284
        EXPECT_LT(counts.Other[i], 300) << i;
    }
    for (int i = 308; i < 360; ++i) {
        EXPECT_GT(counts.Other[i], 400) << i; // pi * (200^2 - 181.5^2) / 52 = 426
        EXPECT_LT(counts.Other[i], 460) << i;
    }
    // The sum over the cells equals the circle's pixel count, so no pixel is lost or counted twice
    // in total.
    EXPECT_EQ(Sum(counts.Other), PixelsOnImage(grid.GetGridLoc(), 600, 600));
}

TEST(SampleCells, VectorsAreCellCentreDirections) {
    TGrid grid;
    // The circle lies wholly off the 50 x 50 image and north is not the default: the vectors must
    // come from the cell directions alone, not from the pixels or the web's position.
    grid.SetGridLoc({-40, 900, 17, -12.0});
    TBitmap image(50, 50);
    TCells cells(360);
    grid.SampleCells(image, cells);
    for (int i = 0; i < 360; ++i) {
        const TVector3D expected = PolarToVector(grid.CellDirection(i));
        const TVector3D v = cells.GetCell(i).GetVector();
        EXPECT_EQ(v.X, expected.X);
        EXPECT_EQ(v.Y, expected.Y);
        EXPECT_EQ(v.Z, expected.Z);
    }
    // Written out as numbers, so that this check does not depend on CellDirection.
    const TVector3D cell0 = PolarToVector({45, 4.28});
    EXPECT_EQ(cells.GetCell(0).GetVector().X, cell0.X);
}

TEST(SampleCells, TooFewCellsIsAnError) {
    const TGrid grid;
    TBitmap image(10, 10);
    TCells cells(100);
    // The web has 360 cells; a shorter list must be refused, not partly filled.
    EXPECT_THROW(grid.SampleCells(image, cells), std::invalid_argument);
}

// A web's position and lens code, the parameter shared by the suites below.
struct WebCase {
    TGridLoc Loc;
    int Lens;
};

void PrintTo(const WebCase& c, std::ostream* os) {
    *os << "centre (" << c.Loc.CenterX << ", " << c.Loc.CenterY << "), radius " << c.Loc.Radius
        << ", north " << c.Loc.North << ", lens " << c.Lens;
}

class FastSamplingTest : public testing::TestWithParam<WebCase> {};

TEST_P(FastSamplingTest, CountsEqualTheDirectFormula) {
    const WebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    // Smaller than the reach of some of the webs, so that off-image pixels are compared as well.
    TBitmap image(500, 400);
    FillNoise(image);
    const TCellCounts fast = grid.CountCells(image);
    const TCellCounts direct = grid.CountCellsDirect(image);
    EXPECT_EQ(fast.Sky, direct.Sky);
    EXPECT_EQ(fast.Other, direct.Other);
    // Guards against the two counts agreeing merely because both are empty.
    EXPECT_GT(Sum(fast.Sky), 0);
}

// Only a pixel's first byte says sky, whatever the other two hold, in runs
// of every length.
TEST(SampleCells, SkyIsTheFirstByteOfAPixel) {
    TBitmap image(300, 200);
    uint32_t state = 99;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        // This x runs over bytes, three to a pixel, so x % 3 == 0 picks the first byte.
        for (int x = 0; x < image.Width() * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            // Three of the four values are sky: 1 has only the lowest bit set and 0x80 only the
            // highest, so a test of a single bit or against a threshold would fail here.
            const uint8_t firsts[4] = {0, 1, 0x80, 0xFF};
            row[x] = x % 3 == 0 ? firsts[(state >> 28) % 4] : uint8_t(state >> 24);
        }
    }
    TGrid grid;
    // The circle covers columns 53 to 247 and rows 3 to 197, all on the image, so the loop below
    // can read its pixels without a bounds check.
    grid.SetGridLoc({150, 100, 97, 30.0});
    const TCellCounts fast = grid.CountCells(image);
    const TCellCounts direct = grid.CountCellsDirect(image);
    EXPECT_EQ(fast.Sky, direct.Sky);
    EXPECT_EQ(fast.Other, direct.Other);
    // A third count, straight from the bytes, because the two methods could agree on a wrong idea
    // of sky.
    int64_t sky = 0;
    for (int64_t dy = -97; dy <= 97; ++dy)
        for (int64_t dx = -97; dx <= 97; ++dx)
            if (dx * dx + dy * dy <= 97 * 97)
                sky += image.ScanLine(int(100 + dy))[(150 + dx) * 3] != 0;
    EXPECT_EQ(Sum(fast.Sky), sky);
}

std::vector<WebCase> Webs() {
    // Circles on the image and across its edges, radii as small as 1 to 3, where a cell gets few
    // pixels or none, and norths far outside one turn or not a number. The two ways of counting
    // must agree for these too.
    const TGridLoc locations[] = {
        {250, 200, 151, 45.0},   {250, 200, 151, 0.0},  {251, 199, 199, -137.3},
        {240, 210, 187, 179.99}, {-60, 380, 233, 90.0}, {480, -30, 101, 45.0},
        {100, 100, 1, 45.0},     {100, 100, 2, 0.0},    {101, 99, 3, -137.3},
        {200, 200, 37, 1e9},     {200, 200, 37, -1e15}, {200, 200, 37, NAN}};
    std::vector<WebCase> webs;
    for (const TGridLoc& loc : locations)
        for (int lens : {0, 1, 2})
            webs.push_back({loc, lens});
    return webs;
}

INSTANTIATE_TEST_SUITE_P(Webs, FastSamplingTest, testing::ValuesIn(Webs()));

// A web far larger than the photograph counts only the cells over the image
// (the others have openness 0 whatever their size): every openness stays
// what counting the whole circle gives.
class WebBeyondTheImageTest : public testing::TestWithParam<WebCase> {};

// SampleCells may leave cells off the image uncounted, while CountCells goes over the whole
// circle, so its counts serve as the reference.
TEST_P(WebBeyondTheImageTest, OpennessEqualsCountingTheWholeCircle) {
    const WebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    TBitmap image(64, 48);
    FillNoise(image);
    TCells cells(grid.GetCellCount());
    grid.SampleCells(image, cells);
    const TCellCounts whole = grid.CountCells(image);
    int open = 0;
    for (int j = 0; j < TGrid::kCellCount; ++j) {
        const int64_t total = whole.Sky[j] + whole.Other[j];
        // The same integers divided in the same way give the same double, so the comparison can be
        // exact. A cell without pixels has openness 0.
        const double expected = total == 0 ? 0.0 : double(whole.Sky[j]) / double(total);
        EXPECT_EQ(cells.GetCell(j).GetOpenness(), expected) << "cell " << j;
        open += expected > 0;
    }
    // Makes sure the web really meets the sky on the image; otherwise every cell would be 0 on
    // both sides.
    EXPECT_GT(open, 0);
}

std::vector<WebCase> WebsBeyondTheImage() {
    // Centres on, beside and far from the image; the image over the zenith,
    // over a ring boundary, across sector lines and on the rim.
    const TGridLoc locations[] = {{32, 24, 700, 45.0},
                                  {32, 24, 2500, 0.0},
                                  {30, 20, 1200, -137.3},
                                  {-500, 24, 530, 90.0},
                                  {32, -900, 930, 12.5},
                                  {700, 700, 960, 180.0},
                                  {-1200, -1100, 1640, 1e9},
                                  {32, 24, 300, -1e8},
                                  {80, 24, 60, 45.0},
                                  {2000, 24, 1990, 271.25},
                                  {32, 3000, 3010, -33.3},
                                  {-20, -20, 90, 45.0},
                                  // every cell partly on the image, the circle beyond its edges
                                  {32, 24, 26, 45.0},
                                  {30, 21, 33, -137.3}};
    std::vector<WebCase> webs;
    for (const TGridLoc& loc : locations)
        for (int lens : {0, 1, 2})
            webs.push_back({loc, lens});
    return webs;
}

INSTANTIATE_TEST_SUITE_P(Webs, WebBeyondTheImageTest, testing::ValuesIn(WebsBeyondTheImage()));

// Half of the rows counted on a second thread give every cell what one
// thread gives: a circle on the image, one beyond its edges on every side
// (so that every cell is partly on it), one mostly off it, and one too small
// to split.
class SampleCellsBesideTest : public testing::TestWithParam<WebCase> {};

TEST_P(SampleCellsBesideTest, HalfTheRowsOnASecondThreadGiveTheSameCells) {
    const WebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    TBitmap image(700, 600);
    FillNoise(image);
    // The result of one thread is the reference for the shared run below.
    TCells alone(grid.GetCellCount());
    grid.SampleCells(image, alone);
    TRowFollower follower;
    TCells beside(grid.GetCellCount());
    // The default rule is spelled out because the follower comes after it in the parameter list.
    grid.SampleCells(image, beside, TSampleRule(), &follower);
    for (int j = 0; j < TGrid::kCellCount; ++j) {
        // Adding whole-number counts from two halves gives the same sums in any order, so not even
        // the last bit may differ.
        EXPECT_EQ(beside.GetCell(j).GetOpenness(), alone.GetCell(j).GetOpenness()) << "cell " << j;
        EXPECT_EQ(beside.GetCell(j).GetKnown(), alone.GetCell(j).GetKnown()) << "cell " << j;
    }
}

// These webs also run the one-bit test below, since it belongs to the same suite. Radius 420
// passes all four edges of the 700 x 600 image, and centre -200 with radius 700 reaches column
// 500.
INSTANTIATE_TEST_SUITE_P(Webs, SampleCellsBesideTest,
                         testing::Values(WebCase{{350, 300, 290, 45.0}, 0},
                                         WebCase{{350, 300, 420, -137.3}, 1},
                                         WebCase{{-200, 500, 700, 12.5}, 2},
                                         WebCase{{350, 300, 100, 0.0}, 0}));

// The one-bit black/white image gives the counts of the 24-bit one under
// every rule (the default one with and without a second thread, off-image
// pixels unknown, a mask), for the same webs.
TEST_P(SampleCellsBesideTest, OneBitImageGivesTheCountsOfTheThreeByteImage) {
    const WebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    TBitmap wide(700, 600);
    FillNoise(wide);
    TBWImage narrow;
    narrow.SetSize(wide.Width(), wide.Height());
    // One byte per pixel, the form in which a row is handed to the one-bit image.
    std::vector<uint8_t> row(size_t(wide.Width()));
    for (int y = 0; y < wide.Height(); ++y) {
        for (int x = 0; x < wide.Width(); ++x)
            row[size_t(x)] = wide.ScanLine(y)[x * 3];
        // The noise holds just 0 and 255, so turning a byte into a bit loses nothing.
        narrow.SetRow(y, row.data());
    }
    TPixelMask mask;
    mask.Reset(700, 600);
    // Each third pixel is masked, from a start column that shifts with y % 7 between 50 and 56.
    // The mask thus breaks up the runs of pixels and meets the packed bits at changing positions.
    for (int y = 100; y < 400; ++y)
        for (int x = 50 + y % 7; x < 300; x += 3)
            mask.Mark(x, y);
    TRowFollower follower;
    // The first member makes off-image pixels unknown and the second points to a mask, with null
    // for none.
    for (const TSampleRule& rule :
         {TSampleRule(), TSampleRule{true, nullptr}, TSampleRule{false, &mask}}) {
        // The three-byte image under the same rule is the reference, for all three kinds of count.
        const TCellCounts expected = grid.CountCells(wide, rule);
        const TCellCounts counts = grid.CountCells(narrow, rule);
        EXPECT_EQ(counts.Sky, expected.Sky);
        EXPECT_EQ(counts.Other, expected.Other);
        EXPECT_EQ(counts.Unknown, expected.Unknown);
        TCells fromWide(grid.GetCellCount());
        grid.SampleCells(wide, fromWide, rule);
        TCells fromNarrow(grid.GetCellCount());
        // Here the one-bit image is sampled with the follower and the three-byte one without, so
        // format and threading are checked together.
        grid.SampleCells(narrow, fromNarrow, rule, &follower);
        for (int j = 0; j < TGrid::kCellCount; ++j) {
            // An assertion stops at the first wrong cell; otherwise one error could report up to
            // 360 cells for each rule.
            ASSERT_EQ(fromNarrow.GetCell(j).GetOpenness(), fromWide.GetCell(j).GetOpenness()) << j;
            ASSERT_EQ(fromNarrow.GetCell(j).GetKnown(), fromWide.GetCell(j).GetKnown()) << j;
        }
    }
    // The overload without a rule is checked separately, as the loop above passes one each time.
    const TCellCounts expected = grid.CountCells(wide);
    EXPECT_EQ(grid.CountCells(narrow).Sky, expected.Sky);
    EXPECT_EQ(grid.CountCells(narrow).Other, expected.Other);
}

class FastClassifierTest : public testing::TestWithParam<WebCase> {};

TEST_P(FastClassifierTest, EveryPixelOfTheCircleGetsTheExactCell) {
    const WebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    // Built after the position and lens are set, since it takes the web as it is at this point.
    const TCellClassifier classifier(grid);
    // Both flags are required, so that the comparison below is about the fast classification of
    // rings and of sectors.
    EXPECT_TRUE(classifier.FastRings());
    EXPECT_TRUE(classifier.FastSectors());
    const int64_t r = c.Loc.Radius;
    // Mismatches are counted and checked once, because the circle has about 283,000 pixels and a
    // check for each would flood the output.
    int64_t mismatches = 0;
    for (int64_t dy = -r; dy <= r; ++dy)
        for (int64_t dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r)
                mismatches +=
                    classifier.CellAt(dx, dy) !=
                    grid.CellIndexAt(int32_t(c.Loc.CenterX + dx), int32_t(c.Loc.CenterY + dy));
    EXPECT_EQ(mismatches, 0);
}

// Four norths times three lenses make twelve webs. No image is involved, so the centre matters
// only for the coordinates given to CellIndexAt.
std::vector<WebCase> Radius300Webs() {
    std::vector<WebCase> webs;
    for (double north : {0.0, 45.0, -137.3, 179.99})
        for (int lens : {0, 1, 2})
            webs.push_back({{400, 350, 300, north}, lens});
    return webs;
}

INSTANTIATE_TEST_SUITE_P(Radius300, FastClassifierTest, testing::ValuesIn(Radius300Webs()));

} // namespace
} // namespace zv
