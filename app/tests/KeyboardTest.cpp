// SPDX-License-Identifier: MIT
// The window by keyboard: the Tab order, Return in the edit boxes and the
// arrow keys on the bars.
#include "app/tests/WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace zv::test {
namespace {

class KeyboardTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

TEST_F(KeyboardTest, TabWalksThePanelFromTopToBottom) {
    Load(WriteWhitePhoto("p.bmp"));
    Click(Win().DrawSunBtn());
    Click(Win().BWCOToggleBtn());
    const TMainFormTestAccess f = Win();
    // Copy of the results is disabled until an evaluation, the reduction bar
    // in the black/white view; of the projection buttons only the checked one
    // takes the focus.
    const std::vector<QWidget*> expected = {
        f.ResumeSetBtn(), f.GridONOFFBtn(),   f.BWCOToggleBtn(), f.ThresholdBar(),
        f.RedBar(),       f.GreenBar(),       f.BlueBar(),       f.RenewBWBtn(),
        f.CalcOpnBtn(),   f.MakeOpnFileBtn(), f.LatitudeEdit(),  f.MoEdit(),
        f.DayEdit(),      f.DrawSunBtn(),     f.ClearSunBtn(),   f.CopySunBtn(),
        f.SaveSunBtn(),   f.EquiDistButton(), f.ViewAngleEdit(), f.ViewAngleApplyBtn(),
        f.ClientArea(),   f.OpenFileBtn()};
    f.OpenFileBtn()->setFocus();
    std::vector<QWidget*> walked;
    for (size_t i = 0; i < expected.size(); ++i) {
        Key(Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, expected);
}

// The image area, last in the Tab chain, takes the keys that place the web;
// Return on a focused panel button presses it, as Space does.
TEST_F(KeyboardTest, TabReachesTheImageAndReturnPressesAFocusedButton) {
    Load(WriteWhitePhoto("p.bmp"));
    Win().ViewAngleApplyBtn()->setFocus();
    const QImage unfocused = Paint();
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Win().ClientArea());
    // A focus frame in the margin left of the image says where the keys go.
    const QImage focused = Paint();
    int framed = 0;
    for (int y = TMainForm::kImageTop; y < TMainForm::kImageTop + kPhotoHeight / 2; ++y)
        framed += focused.pixel(TMainForm::kImageLeft - 2, y) !=
                  unfocused.pixel(TMainForm::kImageLeft - 2, y);
    EXPECT_GT(framed, 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(GridLoc().CenterX, 301);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Win().BWCOToggleBtn()->setFocus();
        const QImage before = Paint();
        Key(key);
        EXPECT_NE(Paint(), before) << key; // the view switched
    }
}

TEST_F(KeyboardTest, ReductionBarTakesItsTurnInTheColourView) {
    Load(WriteWhitePhoto("p.bmp"));
    Win().BWCOToggleBtn()->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Win().ReductionScrollBar());
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Win().ThresholdBar());
}

TEST_F(KeyboardTest, ReturnInEachSunBoxDrawsTheTrack) {
    Load(WriteWhitePhoto("p.bmp"));
    for (QLineEdit* edit : {Win().LatitudeEdit(), Win().MoEdit(), Win().DayEdit()}) {
        if (Win().SunDrawn())
            Click(Win().ClearSunBtn());
        ASSERT_EQ(Text(Win().DayLenLabel()), "---- min");
        Type(edit, Text(edit));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(Win().SunDrawn()) << Text(edit);
        EXPECT_EQ(Text(Win().DayLenLabel()), " 718 min");
        EXPECT_TRUE(Win().CopySunBtn()->isEnabled());
    }
}

TEST_F(KeyboardTest, ReturnInTheViewAngleBoxAppliesIt) {
    Type(Win().ViewAngleEdit(), "150");
    QTest::keyClick(Win().ViewAngleEdit(), Qt::Key_Return);
    EXPECT_EQ(Win().ViewAngle(), 150.0);
    EXPECT_EQ(Text(Win().ViewAngleEdit()), "150.0");
}

TEST_F(KeyboardTest, ArrowKeysMoveTheFocusedBarByOneStep) {
    Win().RedBar()->setFocus();
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(Win().RedBar()->value(), 253);
    EXPECT_EQ(Win().BWInfo()->GetRedWeight(), 253.0 / 255);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Win().GreenBar());
    Win().ThresholdBar()->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.501");
    Win().ReductionScrollBar()->setFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "55%");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "45%");
}

} // namespace
} // namespace zv::test
