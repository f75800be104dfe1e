// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "platform/Trunc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace zv {
namespace {

// Checks the web's arithmetic without an image: its defaults, its table of rings and sectors, and
// the conversions between pixel, bearing, azimuth, zenith, radius and cell number. Many expected
// values rest on the default web, with centre (300, 300), radius 200 and north 45. A pixel's
// azimuth is its bearing + 180 - north, its zenith follows from the distance and the lens, and the
// two together pick a ring and a sector in it. Comparisons are mostly exact, because a last-bit
// difference can move a point across a cell boundary.
TEST(Grid, NewWebHasItsDefaults) {
    const TGrid grid;
    const TGridLoc loc = grid.GetGridLoc();
    EXPECT_EQ(loc.CenterX, 300);
    EXPECT_EQ(loc.CenterY, 300);
    EXPECT_EQ(loc.Radius, 200);
    EXPECT_EQ(loc.North, 45.0);
    EXPECT_EQ(grid.GetLensType(), 0);
    EXPECT_EQ(grid.GetEdgeZenith(), 90.0);
    EXPECT_EQ(grid.GetCellCount(), 360);
}

TEST(Grid, RingTableCoversAllCells) {
    const TGrid grid;
    // Neighbouring entries differ by the ring's sector count: 4, 10, 18, 24, 32, 40, 40, 40, 48,
    // 52, and 52 more up to 360.
    const int first[] = {0, 4, 14, 32, 56, 88, 128, 168, 208, 256, 308};
    for (int k = 0; k < TGrid::kRingCount; ++k) {
        EXPECT_EQ(grid.GetFirstCell(k), first[k]) << k;
        EXPECT_EQ(grid.GetSectorWidth(k), 360.0 / grid.GetSectorCount(k)) << k;
        // Each ring begins at the zenith where the one before it ends, so no zenith up to 90 falls
        // between rings.
        EXPECT_EQ(grid.GetInnerZenith(k), k == 0 ? 0.0 : grid.GetOuterZenith(k - 1)) << k;
    }
    EXPECT_EQ(grid.GetFirstCell(10) + grid.GetSectorCount(10), 360);
    EXPECT_EQ(grid.GetOuterZenith(10), 90.0);
}

// The codes in use are 0, 1 and 2. Another value leaves the current lens alone; it is neither
// clamped nor reset to 0.
TEST(Grid, SetLensTypeIgnoresUnknownCodes) {
    TGrid grid;
    grid.SetLensType(2);
    grid.SetLensType(3);
    EXPECT_EQ(grid.GetLensType(), 2);
    grid.SetLensType(-1);
    EXPECT_EQ(grid.GetLensType(), 2);
}

TEST(Grid, RimPointAboveCentreLiesInCell327) {
    const TGrid grid;
    EXPECT_EQ(grid.BearingAt(300, 100), 0.0);
    EXPECT_EQ(grid.AzimuthAt(300, 100), 135.0);
    EXPECT_EQ(grid.ZenithAt(300, 100), 90.0);
    EXPECT_EQ(grid.CellIndexAt(300, 100), 327);
}

// The centre takes bearing 0 by convention, hence azimuth 135, which is sector 1 of ring 0's four
// 90-degree sectors.
TEST(Grid, CentreHasBearingZeroAndLiesInCell1) {
    TGrid grid;
    EXPECT_EQ(grid.BearingAt(300, 300), 0.0);
    EXPECT_EQ(grid.AzimuthAt(300, 300), 135.0);
    EXPECT_EQ(grid.ZenithAt(300, 300), 0.0);
    EXPECT_EQ(grid.CellIndexAt(300, 300), 1);
    // Radius 0: the centre still has zenith 0, not 0 / 0.
    grid.SetGridLoc({300, 300, 0, 45.0});
    for (int lens : {0, 1, 2}) {
        grid.SetLensType(lens);
        EXPECT_EQ(grid.ZenithAt(300, 300), 0.0);
        EXPECT_EQ(grid.CellIndexAt(300, 300), 1);
    }
}

// Bearings right of the centre are positive and those left of it negative, so they jump from
// nearly 180 to nearly -180 between the column below the centre and the one to its left.
TEST(Grid, BearingsBelowAndLeftOfCentre) {
    const TGrid grid;
    EXPECT_EQ(grid.BearingAt(300, 400), ArcCosDeg(-1));
    EXPECT_LT(grid.BearingAt(300, 400), 180.0);
    EXPECT_EQ(grid.BearingAt(400, 300), ArcCosDeg(0));
    EXPECT_EQ(grid.BearingAt(200, 300), -ArcCosDeg(0));
    EXPECT_LT(grid.BearingAt(299, 500), 0.0);
    EXPECT_LT(grid.BearingAt(299, 100), 0.0);
}

TEST(Grid, RimZenithPerLens) {
    TGrid grid;
    EXPECT_EQ(grid.ZenithAt(500, 300), 90.0);
    for (int lens : {1, 2}) {
        grid.SetLensType(lens);
        // Rounding must end up below 90, not above: a zenith even slightly over 90 belongs to no
        // cell, and the rim would be lost.
        EXPECT_LT(grid.ZenithAt(500, 300), 90.0) << lens;
        EXPECT_GT(grid.ZenithAt(500, 300), 90.0 - 1e-10) << lens;
    }
}

struct RadiusCase {
    int Lens;
    double Zenith;
    double Expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the struct.
void PrintTo(const RadiusCase& c, std::ostream* os) {
    *os << "lens " << c.Lens << ", zenith " << c.Zenith;
}

class ZenithToRadiusTest : public testing::TestWithParam<RadiusCase> {};

TEST_P(ZenithToRadiusTest, InvertsZenithAt) {
    const RadiusCase& c = GetParam();
    TGrid grid;
    grid.SetLensType(c.Lens);
    // The comparison is exact, so expected values are written as formulas, not as rounded
    // decimals.
    EXPECT_EQ(grid.ZenithToRadius(c.Zenith), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Lenses, ZenithToRadiusTest,
                         testing::Values(RadiusCase{0, 90, 200}, RadiusCase{2, 90, 200},
                                         RadiusCase{0, 45, 100},
                                         RadiusCase{0, 89.5, 200 * 89.5 / 90},
                                         RadiusCase{1, 90, SinDeg(45) * 200 * std::sqrt(2.0)},
                                         RadiusCase{2, 30, SinDeg(30) * 200}));

// The shortfall is below a thousandth of a pixel, yet truncation turns it into radius 199.
TEST(Grid, EquisolidHorizonLiesJustInsideRadius) {
    TGrid grid;
    grid.SetLensType(1);
    EXPECT_LT(grid.ZenithToRadius(90), 200.0);
    EXPECT_GT(grid.ZenithToRadius(90), 199.999);
}

TEST(Grid, DirectionToPointFollowsNorth) {
    TGrid grid;
    grid.SetGridLoc({300, 300, 200, 0.0});
    int32_t x = 0, y = 0;
    // North on the horizon lies straight up, but SinDeg(360) is slightly
    // negative, so the column truncates to 299.
    grid.DirectionToPoint({180, 90}, x, y);
    EXPECT_LT(SinDeg(360), 0.0);
    EXPECT_EQ(x, 299);
    EXPECT_EQ(y, 100);
    // Zenith 45 is half the radius under lens 0, so the point lies 100 pixels from the centre.
    grid.DirectionToPoint({0, 45}, x, y); // south: below, truncated toward zero
    EXPECT_EQ(x, Trunc(100 * SinDeg(180) + 300));
    EXPECT_EQ(y, Trunc(300 - 100 * CosDeg(180)));
    grid.DirectionToPoint({90, 90}, x, y); // east lies left with north up
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 300);
}

TEST(Grid, PointNorthToMakesThatPointNorth) {
    TGrid grid;
    grid.PointNorthTo(420, 170);
    // The angle goes through an arc cosine and back through the north offset, so the last bits may
    // differ.
    EXPECT_NEAR(grid.AzimuthAt(420, 170), 180.0, 1e-12);
}

struct CellCase {
    double Azimuth;
    double Zenith;
    int32_t Expected;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << "azimuth " << c.Azimuth << ", zenith " << c.Zenith;
}

class CellIndexOfTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellIndexOfTest, FindsRingAndSector) {
    const CellCase& c = GetParam();
    EXPECT_EQ(TGrid().CellIndexOf({c.Azimuth, c.Zenith}), c.Expected);
}

// A ring includes its outer zenith and a sector its lower azimuth: zenith 8.56 is still ring 0,
// while 8.5600001 is ring 1, where 89.999 / 36 gives sector 2 and cell 4 + 2 = 6. Beyond 90 the
// answer is -1.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, CellIndexOfTest,
    testing::Values(CellCase{0, 0, 0}, CellCase{90, 8.56, 1}, CellCase{89.999, 8.5600001, 6},
                    CellCase{359.99, 90, 359}, CellCase{0, 90, 308}, CellCase{0, 90.0000001, -1},
                    CellCase{45, 1000, -1}, CellCase{36, 16.03, 5}, CellCase{7.5, 73.21, 209},
                    // An azimuth that rounded onto 360 stays in the ring.
                    CellCase{360, 90, 359}, CellCase{360, 4, 3},
                    // A NaN azimuth gives the ring's first cell, a NaN zenith none.
                    CellCase{NAN, 50, 128}, CellCase{10, NAN, -1}));

TEST(Grid, CellDirectionIsCellCentre) {
    const TGrid grid;
    const TPolar c0 = grid.CellDirection(0);
    EXPECT_EQ(c0.Azimuth, 45.0);
    EXPECT_EQ(c0.Zenith, 4.28);
    EXPECT_EQ(grid.CellDirection(3).Azimuth, 315.0);
    EXPECT_EQ(grid.CellDirection(4).Azimuth, 18.0);
    EXPECT_EQ(grid.CellDirection(4).Zenith, (8.56 + 16.03) / 2);
    // The last sector is number 51, so its middle is 51.5 sector widths from azimuth 0.
    EXPECT_EQ(grid.CellDirection(359).Azimuth, 51.5 * (360.0 / 52));
    EXPECT_EQ(grid.CellDirection(359).Zenith, (81.68 + 90) / 2);
    // A cell's centre must lead back to the same cell.
    for (int32_t i = 0; i < 360; ++i)
        EXPECT_EQ(grid.CellIndexOf(grid.CellDirection(i)), i);
    EXPECT_THROW(grid.CellDirection(360), std::out_of_range);
    // -1 is what CellIndexOf gives for a direction outside the web; passing it on unchecked raises
    // an error.
    EXPECT_THROW(grid.CellDirection(-1), std::out_of_range);
}

} // namespace
} // namespace zv
