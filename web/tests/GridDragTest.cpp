// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace zv {
namespace {

// The order must match the names array in PrintTo, which is indexed by the enumerator's value.
enum class THit { Circle, ResizeHandle, NorthMark };

struct HitCase {
    THit Test;
    int32_t X;
    int32_t Y;
    bool Expected;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    const char* names[] = {"IsInCircle", "IsOnResizeHandle", "IsOnNorthMark"};
    *os << names[int(c.Test)] << "(" << c.X << ", " << c.Y << ")";
}

// NorthMark is handled by default, so an enumerator added without its own case would be tested as
// the north mark.
bool Hit(const TGrid& grid, const HitCase& c) {
    switch (c.Test) {
    case THit::Circle:
        return grid.IsInCircle(c.X, c.Y);
    case THit::ResizeHandle:
        return grid.IsOnResizeHandle(c.X, c.Y);
    default:
        return grid.IsOnNorthMark(c.X, c.Y);
    }
}

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, DefaultWebHitsUpToTheExactDistance) {
    EXPECT_EQ(Hit(TGrid(), GetParam()), GetParam().Expected);
}

// The default web has its centre at (300, 300), radius 200 and north 45. The circle includes its
// rim: x = 500 hits, 501 misses. The resize handle reaches 20 pixels around (530, 300): (542, 316)
// is off by 12 and 16, exactly 20, and hits, while 551 is 21 away. The north mark still hits 40
// pixels right of (441, 158) and misses at 41.
INSTANTIATE_TEST_SUITE_P(DefaultWeb, HitTest,
                         testing::Values(HitCase{THit::Circle, 500, 300, true},
                                         HitCase{THit::Circle, 501, 300, false},
                                         HitCase{THit::Circle, 300, 300, true},
                                         HitCase{THit::Circle, 441, 159, true},
                                         HitCase{THit::ResizeHandle, 530, 300, true},
                                         HitCase{THit::ResizeHandle, 550, 300, true},
                                         HitCase{THit::ResizeHandle, 542, 316, true},
                                         HitCase{THit::ResizeHandle, 551, 300, false},
                                         HitCase{THit::NorthMark, 441, 158, true},
                                         HitCase{THit::NorthMark, 481, 158, true},
                                         HitCase{THit::NorthMark, 482, 158, false}));

TEST(GridDrag, HitTestsSurviveExtremeLocations) {
    TGrid grid;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The rim on the right is at kMin + kMax = -1. The point x = 0 is 2^31 from the centre, one
    // more than the radius and more than int32_t can hold, so a 32-bit difference would wrap.
    grid.SetGridLoc({kMin, kMin, kMax, 1e300});
    EXPECT_TRUE(grid.IsInCircle(-1, kMin));
    EXPECT_FALSE(grid.IsInCircle(0, kMin));
    EXPECT_FALSE(grid.IsInCircle(kMax, kMax));
    EXPECT_FALSE(grid.IsOnResizeHandle(kMax, kMin));
    // No answer is expected here; the call only has to return with a north of 1e300 and far
    // coordinates.
    grid.IsOnNorthMark(kMax, kMax);
    // The sum leaves the 32-bit range and must end at the limit; wrapped, kMin + kMin would give
    // 0.
    grid.MoveWeb(kMin, kMin);
    EXPECT_EQ(grid.GetGridLoc().CenterX, kMin);
    grid.ResizeWeb(kMax);
    EXPECT_EQ(grid.GetGridLoc().Radius, kMax);
}

// A step to zero or below is ignored as a whole, not cut down to fit: 200 - 250 leaves 200, and 1
// - 1 leaves 1. Growth continues past 1000, to 1200.
TEST(GridDrag, ResizeDropsStepsThatLeaveNoPositiveRadius) {
    TGrid grid;
    grid.ResizeWeb(-250);
    EXPECT_EQ(grid.GetGridLoc().Radius, 200);
    grid.ResizeWeb(-199);
    EXPECT_EQ(grid.GetGridLoc().Radius, 1);
    grid.ResizeWeb(-1);
    EXPECT_EQ(grid.GetGridLoc().Radius, 1);
    grid.ResizeWeb(999);
    grid.ResizeWeb(200);
    EXPECT_EQ(grid.GetGridLoc().Radius, 1200);
}

// Screen y grows downwards, so (300, 100) is straight above the centre and gives 0; points to the
// right give positive bearings, to the left negative ones. The quarter and half turns are written
// as ArcCosDeg values because these fall just short of 90 and 180, and the comparison is exact.
// The centre itself has no direction and gives 0.
TEST(GridDrag, PointNorthToTakesTheBearing) {
    TGrid grid;
    const struct {
        int32_t X, Y;
        double North;
    } cases[] = {{300, 100, 0.0},
                 {500, 300, ArcCosDeg(0)},
                 {100, 300, -ArcCosDeg(0)},
                 {300, 500, ArcCosDeg(-1)},
                 {300, 300, 0.0}};
    for (const auto& c : cases) {
        // North starts at 45 for each case, a value none of them expects, so a call that changed
        // nothing would fail.
        grid.SetGridLoc({300, 300, 200, 45.0});
        grid.PointNorthTo(c.X, c.Y);
        EXPECT_EQ(grid.GetGridLoc().North, c.North) << c.X << ", " << c.Y;
    }
    EXPECT_LT(ArcCosDeg(0), 90.0);
    EXPECT_LT(ArcCosDeg(-1), 180.0);
}

// Centre, handle and mark all shift by the same -400: the rim moves from 500 to 100, the handle
// from 530 to 130 and the mark from 441 to 41, while radius and north stay.
TEST(GridDrag, MoveWebMayLeaveTheImage) {
    TGrid grid;
    grid.MoveWeb(-400, 0);
    const TGridLoc loc = grid.GetGridLoc();
    EXPECT_EQ(loc.CenterX, -100);
    EXPECT_EQ(loc.CenterY, 300);
    EXPECT_EQ(loc.Radius, 200);
    EXPECT_EQ(loc.North, 45.0);
    EXPECT_TRUE(grid.IsInCircle(100, 300));
    EXPECT_FALSE(grid.IsInCircle(101, 300));
    EXPECT_TRUE(grid.IsOnResizeHandle(130, 300));
    EXPECT_TRUE(grid.IsOnNorthMark(41, 158));
}

} // namespace
} // namespace zv
