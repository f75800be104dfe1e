// SPDX-License-Identifier: MIT
// The pointer on the painted image: moving, resizing and turning the web,
// and the direction query.
#include "app/tests/WindowFixture.h"

#include "platform/Format.h"
#include "web/u3DGeometry.h"

namespace zv::test {
namespace {

// The photograph is loaded and painted, so the window knows the image's size.
class PointerTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Load(WriteWhitePhoto("p.bmp"));
        Paint();
    }
    // Window point of an image point.
    static int WX(int x) { return x + TMainForm::kImageLeft; }
    static int WY(int y) { return y + TMainForm::kImageTop; }
};

TEST_F(PointerTest, DragInsideTheCircleMovesTheWeb) {
    Press(Qt::LeftButton, WX(300), WY(300));
    EXPECT_TRUE(Win().MovingWeb());
    MoveTo(WX(315), WY(293));
    EXPECT_EQ(GridLoc().CenterX, 315);
    EXPECT_EQ(GridLoc().CenterY, 293);
    Release(Qt::LeftButton, WX(315), WY(293));
    EXPECT_FALSE(Win().MovingWeb());
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(PointerTest, DragOnTheArrowResizesByTheHorizontalMovementOnly) {
    Press(Qt::LeftButton, WX(530), WY(300));
    EXPECT_TRUE(Win().ResizingWeb());
    MoveTo(WX(540), WY(340));
    EXPECT_EQ(GridLoc().Radius, 210);
    EXPECT_EQ(GridLoc().CenterX, 300);
    MoveTo(WX(300), WY(340)); // -240 would leave no radius
    EXPECT_EQ(GridLoc().Radius, 210);
    Release(Qt::LeftButton, WX(300), WY(340));
    EXPECT_FALSE(Win().ResizingWeb());
}

TEST_F(PointerTest, NorthMarkInsideTheCircleTurnsNorthInsteadOfMoving) {
    // The north mark at bearing 45 lies at (441, 158); this point is also in the circle.
    Press(Qt::LeftButton, WX(431), WY(168));
    EXPECT_TRUE(Win().TurningNorth());
    EXPECT_FALSE(Win().MovingWeb());
    // Straight right of the centre; the bearing goes through the rounded
    // degree constants, hence the tolerance.
    MoveTo(WX(400), WY(300));
    EXPECT_NEAR(GridLoc().North, 90.0, 1e-9);
    const double north = GridLoc().North;
    MoveTo(WX(900), WY(300)); // off the image: ignored
    EXPECT_EQ(GridLoc().North, north);
    Release(Qt::LeftButton, WX(400), WY(300));
    EXPECT_FALSE(Win().TurningNorth());
}

TEST_F(PointerTest, LeavingTheImageAppliesTheWholeDisplacementOnReturn) {
    Press(Qt::LeftButton, WX(300), WY(300));
    MoveTo(WX(300), WY(450)); // below the image
    EXPECT_EQ(GridLoc().CenterY, 300);
    MoveTo(WX(320), WY(310));
    EXPECT_EQ(GridLoc().CenterX, 320);
    EXPECT_EQ(GridLoc().CenterY, 310);
}

TEST_F(PointerTest, RightReleaseEndsADrag) {
    Press(Qt::LeftButton, WX(300), WY(300));
    Release(Qt::RightButton, WX(300), WY(300));
    EXPECT_FALSE(Win().MovingWeb());
}

TEST_F(PointerTest, PressOutsideTheImageStartsNothing) {
    Press(Qt::LeftButton, WX(-5), WY(300));
    EXPECT_FALSE(Win().MovingWeb() || Win().ResizingWeb() || Win().TurningNorth());
}

TEST_F(PointerTest, RightClickAtTheCentreShowsTheDirection) {
    Press(Qt::RightButton, WX(300), WY(300));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Zenith 0.0\r\nAzimuth 135.0\r\n(0 for S, + to E)");
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Direction");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
    EXPECT_EQ(GridLoc().CenterX, 300);
}

TEST_F(PointerTest, AzimuthIsShownBetweenMinusAndPlusHalfATurn) {
    // With north up, one side of the centre is east (90) and the other west (270).
    TGridLoc loc = GridLoc();
    loc.North = 0.0;
    Win().SkyRef().SetGridLoc(loc);
    for (const int x : {200, 400}) {
        Dialogs.Boxes.clear();
        TPolar p;
        Win().SkyRef().DirectionAt(x, 300, p);
        Press(Qt::RightButton, WX(x), WY(300));
        Release(Qt::RightButton, WX(x), WY(300));
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        const std::string expected = p.Azimuth > 180 ? "Azimuth -90.0" : "Azimuth 90.0";
        EXPECT_NE(Dialogs.Boxes[0].Text.find(expected + "\r\n"), std::string::npos)
            << Dialogs.Boxes[0].Text;
    }
}

TEST_F(PointerTest, RightClickOutsideTheCircleAndMiddleClickDoNothing) {
    Press(Qt::RightButton, WX(590), WY(20));
    Press(Qt::MiddleButton, WX(300), WY(300));
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_FALSE(Win().MovingWeb());
}

using UnpaintedPointerTest = TWindowTest;

TEST_F(UnpaintedPointerTest, NoImageNoDragButTheDirectionQueryWorks) {
    Press(Qt::LeftButton, 510, 310);
    EXPECT_FALSE(Win().MovingWeb());
    Press(Qt::RightButton, 510, 310);
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
}

} // namespace
} // namespace zv::test
