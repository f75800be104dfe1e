// SPDX-License-Identifier: MIT
#include "web/MaskDrawing.h"
#include "web/u3DGeometry.h"
#include "web/uGrid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

struct TDragCase {
    const char* Name;
    TGridLoc Loc;
    int X0, Y0, X1, Y1;
};

void PrintTo(const TDragCase& c, std::ostream* os) {
    *os << c.Name;
}

class SectorDrag : public testing::TestWithParam<TDragCase> {};

// A drag gives the sector whose bounds are the read-out's numbers at its two
// ends, and the hit test that erasing uses agrees with the pixels the mask
// marks, but for pixels on the bounds' rays.
TEST_P(SectorDrag, BoundsAreTheReadOutsAndHitsAreTheMasksPixels) {
    const TDragCase& c = GetParam();
    TGrid grid;
    grid.SetGridLoc(c.Loc);
    const TMaskSector s = SectorFromDrag(grid, c.X0, c.Y0, c.X1, c.Y1);
    const TPolar a = grid.DirectionAt(c.X0, c.Y0);
    const TPolar b = grid.DirectionAt(c.X1, c.Y1);
    // The read-out's numbers, to the tenth of a degree.
    const auto tenth = [](double v) { return std::round(v * 10) / 10; };
    const double from = tenth(Normalize180(a.Azimuth)), to = tenth(Normalize180(b.Azimuth));
    EXPECT_TRUE((s.AzimuthFrom == from && s.AzimuthTo == to) ||
                (s.AzimuthFrom == to && s.AzimuthTo == from));
    EXPECT_LE(Normalize360(s.AzimuthTo - s.AzimuthFrom), 180.0); // the shorter way round
    EXPECT_DOUBLE_EQ(s.ZenithFrom, tenth(std::min(std::min(a.Zenith, b.Zenith), 90.0)));
    EXPECT_DOUBLE_EQ(s.ZenithTo, tenth(std::min(std::max(a.Zenith, b.Zenith), 90.0)));

    TPixelMask mask;
    mask.Reset(400, 400);
    mask.MarkShapes({{s}, {}, {}}, grid);
    ASSERT_GT(mask.MaskedCount(), 100);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            differing += mask.IsMasked(x, y) != SectorContains(s, grid, x, y);
    EXPECT_LE(differing, 2 * c.Loc.Radius);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SectorDrag,
    testing::Values(TDragCase{"InsideTheCircle", {200, 200, 180, 0.0}, 230, 120, 300, 150},
                    TDragCase{"BackwardsAcrossTheWrap", {200, 200, 180, 45.0}, 260, 300, 140, 340},
                    TDragCase{"OutToBeyondTheHorizon", {200, 200, 150, -30.0}, 200, 180, 390, 60},
                    TDragCase{"TurnedWeb", {180, 220, 160, 200.0}, 120, 200, 150, 300}),
    [](const auto& info) { return std::string(info.param.Name); });

// A click removes the smallest kind of shape under it first, the latest of
// that kind, and nothing where no shape is.
TEST(MaskDrawing, RemoveShapeAtTakesTheShapeUnderThePoint) {
    TGrid grid;
    grid.SetGridLoc({200, 200, 180, 0.0});
    TMaskShapes shapes;
    shapes.Sectors = {{-90, 90, 0, 90}};
    shapes.Circles = {{210, 300, 20}, {215, 300, 10}};
    shapes.Polygons = {{{{100, 100}, {140, 100}, {140, 140}}}};
    const TMaskShapes before = shapes;
    EXPECT_FALSE(RemoveShapeAt(shapes, grid, 390, 20)); // off the web, in no shape
    EXPECT_EQ(shapes, before);
    ASSERT_TRUE(RemoveShapeAt(shapes, grid, 214, 300));
    EXPECT_EQ(shapes.Circles, std::vector<TMaskCircle>({{210, 300, 20}}));
    EXPECT_FALSE(RemoveShapeAt(shapes, grid, 105, 135)); // outside the triangle's diagonal
    ASSERT_TRUE(RemoveShapeAt(shapes, grid, 135, 105));
    EXPECT_TRUE(shapes.Polygons.empty());
    ASSERT_TRUE(RemoveShapeAt(shapes, grid, 210, 300)); // the circle before the sector under it
    ASSERT_TRUE(RemoveShapeAt(shapes, grid, 200, 330));
    EXPECT_TRUE(shapes.Empty());
}

TEST(MaskDrawing, ScalingMovesPictureShapesAndKeepsSectors) {
    const TMaskShapes shapes{{{10, 50, 0, 90}}, {{100, 60, 8}}, {{{{0, 0}, {40, 0}, {40, 20}}}}};
    const TMaskShapes half = ScaledMaskShapes(shapes, 0.5);
    EXPECT_EQ(half.Sectors, shapes.Sectors);
    EXPECT_EQ(half.Circles, std::vector<TMaskCircle>({{50, 30, 4}}));
    EXPECT_EQ(half.Polygons[0].Points, std::vector<TMaskPoint>({{0, 0}, {20, 0}, {20, 10}}));
    EXPECT_EQ(ScaledMaskShapes(shapes, 1.0), shapes);
}

} // namespace
} // namespace zv
