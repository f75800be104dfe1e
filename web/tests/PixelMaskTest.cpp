// SPDX-License-Identifier: MIT
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include "platform/Bitmap.h"

#include <cstring>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Sky and canopy pixels in a fixed pseudo-random pattern.
void FillNoise(TBitmap& image) {
    uint32_t state = 777;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            std::memset(row + x * 3, (state >> 28) < 9 ? 255 : 0, 3);
        }
    }
}

void FillSky(TBitmap& image) {
    for (int y = 0; y < image.Height(); ++y)
        std::memset(image.ScanLine(y), 255, size_t(image.Width()) * 3);
}

// The rule's counting agrees with the web's own wherever nothing is unknown,
// the web on the image or beyond it.
TEST(PixelMask, RuleWithNothingUnknownCountsAsTheWeb) {
    TBitmap image(400, 300);
    FillNoise(image);
    TPixelMask none;
    none.Reset(400, 300);
    const TSampleRule rule{false, &none};
    for (const TGridLoc& loc : {TGridLoc{200, 150, 140, 30.0}, TGridLoc{300, 200, 260, 45.0}}) {
        TGrid grid;
        grid.SetGridLoc(loc);
        const TCellCounts web = grid.CountCells(image);
        const TCellCounts ruled = grid.CountCells(image, rule);
        EXPECT_EQ(ruled.Sky, web.Sky);
        EXPECT_EQ(ruled.Other, web.Other);
        EXPECT_EQ(ruled.Unknown, TCellCounts().Unknown);
    }
}

// A mask over the right half of an all-sky photograph: the left half's cells
// stay wholly open, the right half's have no openness, and every pixel is
// either known or unknown.
TEST(PixelMask, HalfMaskedLeavesTheOtherHalfsCells) {
    TBitmap image(400, 400);
    FillSky(image);
    TGrid grid;
    grid.SetGridLoc({200, 200, 180, 180.0});
    TPixelMask mask;
    mask.Reset(400, 400);
    mask.MarkShapes({{}, {}, {{{{200, -1}, {401, -1}, {401, 401}, {200, 401}}}}}, grid);
    TCells cells(grid.GetCellCount());
    grid.SampleCells(image, cells, {false, &mask});
    const TCellCounts all = grid.CountCells(image);
    const TCellCounts ruled = grid.CountCells(image, {false, &mask});
    for (int32_t i = 0; i < grid.GetCellCount(); ++i) {
        // North 180: the screen bearing is the azimuth.
        const double bearing = grid.CellDirection(i).Azimuth;
        const TCell& cell = cells.GetCell(i);
        EXPECT_EQ(ruled.Sky[i] + ruled.Other[i] + ruled.Unknown[i], all.Sky[i] + all.Other[i]) << i;
        if (grid.CellDirection(i).Zenith < 5)
            continue;
        if (bearing > 185 && bearing < 355) { // left of the centre column
            EXPECT_EQ(cell.GetKnown(), 1.0) << i;
            EXPECT_EQ(cell.GetOpenness(), 1.0) << i;
        } else if (bearing > 5 && bearing < 175) {
            EXPECT_FALSE(cell.HasOpenness()) << i;
        }
    }
}

// A sector is in the web's directions: it turns with north. Sectors of less
// than, exactly and more than half the circle, and one across north.
TEST(PixelMask, SectorTurnsWithNorth) {
    const TMaskSector sectors[] = {
        {350.0, 80.0, 20.0, 70.0}, {0.0, 180.0, 0.0, 90.0}, {90.0, 300.0, 0.0, 45.0}};
    for (const TMaskSector& s : sectors)
        for (const double north : {0.0, 77.0, 180.0, 301.0}) {
            TGrid grid;
            grid.SetGridLoc({150, 150, 140, north});
            TPixelMask mask;
            mask.Reset(300, 300);
            mask.MarkShapes({{s}, {}, {}}, grid);
            int wrong = 0;
            for (int32_t y = 0; y < 300; ++y)
                for (int32_t x = 0; x < 300; ++x) {
                    const TPolar d = grid.DirectionAt(x, y);
                    const double a = d.Azimuth;
                    const bool inAzimuth = s.AzimuthFrom <= s.AzimuthTo
                                               ? a >= s.AzimuthFrom && a <= s.AzimuthTo
                                               : a >= s.AzimuthFrom || a <= s.AzimuthTo;
                    const bool inside = d.Zenith >= s.ZenithFrom && d.Zenith <= s.ZenithTo &&
                                        (inAzimuth || d.Zenith == 0.0);
                    wrong += mask.IsMasked(x, y) != inside;
                }
            // Pixels exactly on a bound's ray, at most one ray's 140, may
            // fall either way by the rounding of the two formulas.
            EXPECT_LE(wrong, 150) << s.AzimuthFrom << " " << north;
        }
}

// Shapes as a user or a broken file may give them: far beyond the image,
// degenerate or inside out; each marks what it covers of the image, or
// nothing.
TEST(PixelMask, ShapesBeyondTheImageMarkOnlyWhatTheyCover) {
    struct TCase {
        TMaskShapes Shapes;
        int64_t Masked;
    };
    const TCase cases[] = {
        {{{}, {{-1e12, -1e12, 5}}, {}}, 0},
        {{{}, {{1e300, 5, 1e300}}, {}}, -1}, // some of the image, without overflow
        {{{}, {}, {{{{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}}}},
         300 * 200},
        {{{}, {}, {{{{10, 10}, {20, 20}}}}}, 0},
        {{{{0, 360, 0, 1e300}}, {}, {}}, -1},
        {{{{10, 20, 80, 10}}, {}, {}}, 0}, // zeniths inside out
        {{{}, {{50, 50, 0}}, {}}, 1},
    };
    TGrid grid;
    grid.SetGridLoc({150, 100, 90, 0.0});
    for (const TCase& c : cases) {
        TPixelMask mask;
        mask.Reset(300, 200);
        mask.MarkShapes(c.Shapes, grid);
        if (c.Masked >= 0) {
            EXPECT_EQ(mask.MaskedCount(), c.Masked);
        }
        EXPECT_LE(mask.MaskedCount(), 300 * 200);
    }
}

// Off-image pixels unknown: an all-sky photograph under a web beyond the
// image gives openness 1 in every cell with a pixel on it.
TEST(PixelMask, OutsideUnknownLeavesOffImagePixelsOut) {
    TBitmap image(300, 200);
    FillSky(image);
    TGrid grid;
    grid.SetGridLoc({150, 100, 180, 180.0});
    TCells cells(grid.GetCellCount());
    grid.SampleCells(image, cells, {true, nullptr});
    int withOpenness = 0;
    for (int32_t i = 0; i < grid.GetCellCount(); ++i) {
        const TCell& cell = cells.GetCell(i);
        EXPECT_GE(cell.GetKnown(), 0.0);
        EXPECT_LE(cell.GetKnown(), 1.0);
        if (cell.HasOpenness()) {
            ++withOpenness;
            EXPECT_EQ(cell.GetOpenness(), 1.0) << i;
        }
    }
    EXPECT_GT(withOpenness, 0);
    EXPECT_LT(withOpenness, grid.GetCellCount());
}

// A lens whose field ends short of the horizon: exactly the circle's pixels
// whose zenith, as the web gives it, lies beyond the field's edge, under
// each projection, the web on the image or beyond it.
TEST(PixelMask, BeyondTheLensFieldMarksTheCirclesOuterPixels) {
    struct TCase {
        TGridLoc Loc;
        int32_t Lens;
        double Edge;
    };
    for (const TCase& c : {TCase{{150, 100, 90, 0.0}, 0, 60.0}, TCase{{150, 100, 90, 0.0}, 1, 30.0},
                           TCase{{120, 60, 140, 0.0}, 2, 75.0}, TCase{{150, 100, 90, 0.0}, 0, 89.5},
                           TCase{{150, 100, 90, 0.0}, 0, 90.0}}) {
        TGrid grid;
        grid.SetGridLoc(c.Loc);
        grid.SetLensType(c.Lens);
        TPixelMask mask;
        mask.Reset(300, 200);
        mask.MarkBeyondZenith(c.Edge, grid);
        int64_t expected = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const int64_t dx = x - c.Loc.CenterX;
                const int64_t dy = y - c.Loc.CenterY;
                const bool beyond = dx * dx + dy * dy <= int64_t(c.Loc.Radius) * c.Loc.Radius &&
                                    grid.ZenithAt(x, y) > c.Edge;
                expected += beyond;
                ASSERT_EQ(mask.IsMasked(x, y), beyond)
                    << x << " " << y << " lens " << c.Lens << " edge " << c.Edge;
            }
        EXPECT_EQ(mask.MaskedCount(), expected);
        EXPECT_EQ(expected > 0, c.Edge < 90.0);
    }
}

} // namespace
} // namespace zv
