// SPDX-License-Identifier: MIT
#include "season/SunCells.h"

#include "season/SeasonLight.h"
#include "season/SeasonSun.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

// Compares two ways to find the web cell of the sun for each minute of a year: TSunCellFinder,
// which also gets the radius and azimuth, and the grid's own lookup by pixel. Sun, projection and
// finder are built in that order, each from the ones before, after the grid has its location and
// lens.
struct TWebCase {
    TGridLoc Loc;
    int32_t Lens;
    double Latitude;
};

void PrintTo(const TWebCase& c, std::ostream* os) {
    *os << "radius " << c.Loc.Radius << ", north " << c.Loc.North << ", lens " << c.Lens;
}

class SunCellsTest : public testing::TestWithParam<TWebCase> {};

// Every sun minute of a year lands in the cell the web itself gives its
// pixel, also the minutes next to ring, sector and circle boundaries.
TEST_P(SunCellsTest, SameCellAsTheWebForEveryMinute) {
    const TWebCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    grid.SetLensType(c.Lens);
    TSeasonSettings s;
    s.Latitude = c.Latitude;
    s.Start = {1, 1};
    s.End = {12, 31};
    TSeasonSun sun;
    sun.Prepare(s);
    TSeasonProjection projection;
    projection.Update(sun, grid);
    const TSunCellFinder finder(grid);
    const auto directions = sun.Directions();
    for (size_t i = 0; i < directions.size(); ++i) {
        int32_t x = 0, y = 0;
        projection.PointOf(i, c.Loc, x, y);
        // Outside the circle the grid is not asked for a cell; the finder must return -1 there by
        // itself.
        const int32_t web = grid.IsInCircle(x, y) ? grid.CellIndexAt(x, y) : -1;
        ASSERT_EQ(finder.CellOf(x, y, projection.RadiusOf(i), directions[i].Azimuth), web)
            << i << " at " << x << "," << y;
    }
}

// The norths include values beyond one turn: 512.75 equals 152.75 degrees, and 2e7 equals 200
// after 55555 full turns.
INSTANTIATE_TEST_SUITE_P(Webs, SunCellsTest,
                         testing::Values(TWebCase{{3000, 2000, 1900, 30.0}, 0, 45.0},
                                         TWebCase{{500, 400, 300, 0.0}, 1, -35.5},
                                         TWebCase{{500, 400, 300, -90.0}, 2, 70.0},
                                         TWebCase{{-50, 80, 120, 512.75}, 0, 0.0},
                                         TWebCase{{10, 10, 12, 45.0}, 0, 20.0},
                                         TWebCase{{10, 10, 900, 2e7}, 1, 52.0}));

} // namespace
} // namespace zv
