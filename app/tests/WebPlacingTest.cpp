// SPDX-License-Identifier: MIT
// A photograph larger than the image area scrolls under it with exact image
// coordinates; the web placed by keys, by numbers and by the image circle.
#include "app/tests/WindowFixture.h"

#include "app/ClientArea.h"
#include "image/uPhotograph.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace zv::test {
namespace {

constexpr int kLeft = TMainForm::kImageLeft;
constexpr int kTop = TMainForm::kImageTop;

// Each pixel tells where it is: red and green the column, blue the row.
QRgb PositionColour(int x, int y) {
    return qRgb(x % 256, x / 256 * 40, y % 256);
}

// Opens the Analysis menu on the menu bar and clicks the item.
void ChooseAnalysisItem(TMainForm& form, QAction* item) {
    QMenuBar* bar = form.menuBar();
    QMenu* menu = TMainFormTestAccess(form).AnalysisMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

class ScrollTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Load(WritePhoto("big.bmp", PositionColour, 1500, 1000));
        Win().ReductionScrollBar()->setValue(20); // 100 %: far larger than the image area
        Paint();
    }
    TClientArea& Client() { return *static_cast<TClientArea*>(Win().ClientArea()); }
    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
        WheelOn(Win().ClientArea(), QPoint(400, 300), angle, modifiers);
    }
    static void WheelOn(QWidget* widget, QPoint at, QPoint angle,
                        Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event(at, widget->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &event);
    }
};

TEST_F(ScrollTest, BarsReachEveryPixelAndThePaintFollowsThem) {
    QScrollBar* h = Client().HorizontalBar();
    QScrollBar* v = Client().VerticalBar();
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    const QRect area = Client().ImageArea();
    EXPECT_EQ(area.topLeft(), QPoint(kLeft, kTop));
    EXPECT_EQ(h->maximum(), 1500 - area.width());
    EXPECT_EQ(v->maximum(), 1000 - area.height());

    h->setValue(h->maximum());
    v->setValue(v->maximum());
    const QImage screen = Paint();
    // The image's last pixel shows in the area's bottom-right corner.
    EXPECT_EQ(screen.pixel(area.bottomRight()), PositionColour(1499, 999));
    EXPECT_EQ(screen.pixel(area.topLeft() + QPoint(5, 5)),
              PositionColour(h->maximum() + 5, v->maximum() + 5));
    // Nothing of the image left of or above the area.
    EXPECT_NE(screen.pixel(kLeft - 1, kTop + 5),
              PositionColour(h->maximum() - 1, v->maximum() + 5));
}

TEST_F(ScrollTest, PointerWorksInImageCoordinatesAtEveryScrollPosition) {
    Win().SkyRef().SetGridLoc({1000, 500, 150, 45.0});
    Client().HorizontalBar()->setValue(800);
    Client().VerticalBar()->setValue(300);
    Paint();
    const QPoint centre(kLeft + 200, kTop + 200); // image (1000, 500) on the screen
    Press(Qt::LeftButton, centre.x(), centre.y());
    ASSERT_TRUE(Win().MovingWeb());
    MoveTo(centre.x() + 15, centre.y() - 7);
    Release(Qt::LeftButton, centre.x() + 15, centre.y() - 7);
    EXPECT_EQ(GridLoc().CenterX, 1015);
    EXPECT_EQ(GridLoc().CenterY, 493);
    // The resize arrow's middle lies at centre x + radius + 30.
    Press(Qt::LeftButton, kLeft + 1015 + 180 - 800, kTop + 493 - 300);
    EXPECT_TRUE(Win().ResizingWeb());
    Release(Qt::LeftButton, 0, 0);
    // Right of the centre on the rim: zenith 90.
    Press(Qt::RightButton, kLeft + 1015 + 150 - 800, kTop + 493 - 300);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text.rfind("Zenith 90.0", 0), 0u) << Dialogs.Boxes[0].Text;
    // The strip left of the area stays off the image even when scrolled.
    Press(Qt::LeftButton, kLeft - 3, centre.y());
    EXPECT_FALSE(Win().MovingWeb() || Win().ResizingWeb() || Win().TurningNorth());
}

TEST_F(ScrollTest, WheelScrollsDownAndWithShiftSideways) {
    Wheel(QPoint(0, -120));
    EXPECT_EQ(Client().VerticalBar()->value(), 60);
    Wheel(QPoint(0, -240), Qt::ShiftModifier);
    EXPECT_EQ(Client().HorizontalBar()->value(), 120);
    Wheel(QPoint(0, 1200));
    EXPECT_EQ(Client().VerticalBar()->value(), 0);
}

// Over the panel's bars the wheel scrolls the image beside them; a bar takes
// it only when it has the focus.
TEST_F(ScrollTest, WheelOverAnUnfocusedBarScrollsTheImage) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    for (QScrollBar* bar : {Win().ThresholdBar(), Win().ReductionScrollBar()}) {
        const int before = bar->value();
        const int scrolled = Client().VerticalBar()->value();
        WheelOn(bar, bar->rect().center(), QPoint(0, -120));
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(Client().VerticalBar()->value(), scrolled + 60);
    }
    Win().ThresholdBar()->setFocus();
    ASSERT_TRUE(Win().ThresholdBar()->hasFocus());
    WheelOn(Win().ThresholdBar(), Win().ThresholdBar()->rect().center(), QPoint(0, -120));
    EXPECT_NE(Win().ThresholdBar()->value(), 500);
}

// The centre, radius and north read-out stays at the top left of what is
// visible, wherever the image is scrolled; the next photograph starts at
// its own top left.
TEST_F(ScrollTest, ReadOutStaysInViewAndTheNextPhotographStartsAtTheTopLeft) {
    const auto readOutPixels = [](const QImage& screen) {
        int count = 0;
        for (int y = kTop + 10; y < kTop + 55; ++y)
            for (int x = kLeft + 10; x < kLeft + 130; ++x)
                count += screen.pixel(x, y) == qRgb(136, 255, 255);
        return count;
    };
    const int unscrolled = readOutPixels(Paint());
    ASSERT_GT(unscrolled, 50);
    Client().HorizontalBar()->setValue(400);
    Client().VerticalBar()->setValue(300);
    EXPECT_EQ(readOutPixels(Paint()), unscrolled);

    Load(WritePhoto("next.bmp", PositionColour, 1500, 1000));
    Paint();
    EXPECT_EQ(Client().ScrollOffset(), QPoint(0, 0));
}

TEST_F(ScrollTest, BackToAFittingSizeHidesTheBars) {
    Client().HorizontalBar()->setValue(300);
    Win().ReductionScrollBar()->setValue(6); // 30 %: 450 x 300 fits
    const QImage screen = Paint();
    EXPECT_FALSE(Client().HorizontalBar()->isVisible());
    EXPECT_FALSE(Client().VerticalBar()->isVisible());
    EXPECT_EQ(Client().ScrollOffset(), QPoint(0, 0));
    // Painted unscrolled at the image origin again.
    const uint8_t* bgr = Win().SkyRef().PhotographRef().ColorImageRef().ScanLine(4) + 4 * 3;
    EXPECT_EQ(screen.pixel(kLeft + 4, kTop + 4), qRgb(bgr[2], bgr[1], bgr[0]));
}

class WebPlacingTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Load(WriteWhitePhoto("p.bmp"));
        Paint();
    }
};

TEST_F(WebPlacingTest, KeysOnTheImageMoveAndResizeTheWeb) {
    QWidget* client = Win().ClientArea();
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(kLeft + 590, kTop + 390));
    ASSERT_TRUE(client->hasFocus());
    QTest::keyClick(client, Qt::Key_Right);
    QTest::keyClick(client, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(client, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_EQ(GridLoc().CenterX, 291);
    EXPECT_EQ(GridLoc().CenterY, 309);
    QTest::keyClick(client, Qt::Key_Plus);
    QTest::keyClick(client, Qt::Key_Plus);
    QTest::keyClick(client, Qt::Key_Minus);
    EXPECT_EQ(GridLoc().Radius, 201);
}

TEST_F(WebPlacingTest, TypedWebIsAppliedAndCancelKeepsIt) {
    const TGridLoc typed{412, 288, 175, -30.5};
    Dialogs.WebAnswers.push_back(typed);
    ChooseAnalysisItem(*Form, Win().WebNumbers1());
    ASSERT_EQ(Dialogs.WebRequests.size(), 1u);
    EXPECT_EQ(Dialogs.WebRequests[0].CenterX, 300); // the dialog starts from the current web
    EXPECT_EQ(GridLoc().CenterX, 412);
    EXPECT_EQ(GridLoc().CenterY, 288);
    EXPECT_EQ(GridLoc().Radius, 175);
    EXPECT_EQ(GridLoc().North, -30.5);
    Dialogs.WebAnswers.push_back(std::nullopt);
    ChooseAnalysisItem(*Form, Win().WebNumbers1());
    EXPECT_EQ(GridLoc().CenterX, 412);
}

TEST_F(WebPlacingTest, FitFindsTheCircleOrSaysWhyAndLeavesTheWeb) {
    // A full-frame photograph: a box says why and offers the full frame's
    // web; unanswered, the web stays.
    ChooseAnalysisItem(*Form, Win().FitCircle1());
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Fit web to image circle");
    EXPECT_EQ(GridLoc().CenterX, 300);
    EXPECT_EQ(GridLoc().Radius, 200);

    // Sky inside a circle of radius 340 around (610, 390), shown at 50 %.
    Load(WritePhoto("fisheye.bmp", [](int x, int y) {
        return std::hypot(x - 610, y - 390) <= 340 ? qRgb(200, 220, 255) : qRgb(0, 0, 0);
    }));
    ChooseAnalysisItem(*Form, Win().FitCircle1());
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_NEAR(GridLoc().CenterX, 305, 1);
    EXPECT_NEAR(GridLoc().CenterY, 195, 1);
    EXPECT_NEAR(GridLoc().Radius, 170, 1);
    EXPECT_EQ(GridLoc().North, 45.0);
}

// Where the reduced image shows no circle, the fit looks at what the decode
// kept of the full-size rows. The surround's bright specks sit on the even
// pixels that 50 % samples, so the reduced image looks full-frame while the
// full-size picture has a dark surround with a clear rim.
enum class TFixture { Specks, Square, FullFrame };

struct TNoCircleCase {
    const char* Name;
    TFixture Fixture;
    int BarPosition; // reduction bar: percent / 5
    bool Found;
};

void PrintTo(const TNoCircleCase& c, std::ostream* os) {
    *os << c.Name;
}

QRgb FixtureColour(TFixture fixture, int x, int y) {
    const QRgb sky = qRgb(200, 220, 255), dark = qRgb(0, 0, 0);
    switch (fixture) {
    case TFixture::Specks:
        if (std::hypot(x - 610, y - 390) <= 340)
            return sky;
        return x % 2 == 0 && y % 2 == 0 ? sky : dark;
    case TFixture::Square:
        return std::abs(x - 600) < 300 && std::abs(y - 400) < 300 ? sky : dark;
    case TFixture::FullFrame:
        break;
    }
    return sky;
}

class FullSizeFitTest : public TWindowTest, public ::testing::WithParamInterface<TNoCircleCase> {};

TEST_P(FullSizeFitTest, ReducedImageFailingFallsBackToTheFullSizeRows) {
    const TFixture fixture = GetParam().Fixture;
    Load(WritePhoto("p.bmp", [fixture](int x, int y) { return FixtureColour(fixture, x, y); }));
    Win().ReductionScrollBar()->setValue(GetParam().BarPosition);
    ChooseAnalysisItem(*Form, Win().FitCircle1());
    if (!GetParam().Found) {
        // A full frame is offered its own web; unanswered, the web stays.
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text,
                  fixture == TFixture::FullFrame
                      ? "The photograph looks full-frame: no image circle was found.\rPut the "
                        "web on the whole frame, with the pixels off the image unknown?"
                      : "No image circle was found, so the web was not moved.");
        EXPECT_FALSE(Dialogs.Boxes[0].Detail.empty());
        EXPECT_EQ(GridLoc().Radius, 200);
        return;
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
    const double scale = GetParam().BarPosition * 5 / 100.0;
    EXPECT_NEAR(GridLoc().CenterX, 610 * scale, 1);
    EXPECT_NEAR(GridLoc().CenterY, 390 * scale, 1);
    EXPECT_NEAR(GridLoc().Radius, 340 * scale, 1);
}

INSTANTIATE_TEST_SUITE_P(Photographs, FullSizeFitTest,
                         ::testing::Values(TNoCircleCase{"SpecksAt50", TFixture::Specks, 10, true},
                                           TNoCircleCase{"SpecksAt100", TFixture::Specks, 20, true},
                                           TNoCircleCase{"SquareAt50", TFixture::Square, 10, false},
                                           TNoCircleCase{"FullFrameAt50", TFixture::FullFrame, 10,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AnalysisMenu, ItemsNeedAPhotograph) {
    TScriptedDialogs dialogs;
    TMainForm form(dialogs);
    const TMainFormTestAccess win(form);
    EXPECT_EQ(win.AnalysisMenu()->title().toStdString(), "&Analysis");
    EXPECT_FALSE(win.WebNumbers1()->isEnabled());
    EXPECT_FALSE(win.FitCircle1()->isEnabled());
    EXPECT_FALSE(win.MaskMenu()->menuAction()->isEnabled());
}

} // namespace
} // namespace zv::test
