// SPDX-License-Identifier: MIT
// The window at start, its layout, the enabling rule, the view and web
// toggles, the reduction bar, exit, about, close and the default error report.
#include "app/tests/WindowFixture.h"

#include "platform/FilePath.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

namespace zv::test {
namespace {

using ShellTest = TWindowTest;

// Checks the window before a file is opened. The bars hold whole numbers that the labels show
// scaled: ThresholdBar at 500 reads 0.500, and the reduction bar at 10 reads 50%, five percent a
// step. The result labels hold dashes until there is something to show.
TEST_F(ShellTest, StartsWithTheDesignState) {
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2");
    EXPECT_EQ(Win().ClientArea()->size(), QSize(811, 621));
    EXPECT_TRUE(Win().EquiDistButton()->isChecked());
    EXPECT_EQ(Text(Win().CurReductionLabel()), "50%");
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.500");
    EXPECT_EQ(Win().ThresholdBar()->value(), 500);
    EXPECT_EQ(Win().RedBar()->value(), 255);
    EXPECT_EQ(Win().ReductionScrollBar()->value(), 10);
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "---.-%");
    EXPECT_EQ(Text(Win().DayLenLabel()), "---- min");
    EXPECT_EQ(Text(Win().ViewAngleEdit()), "180.0");
    // The list type is spelled out because the accessors return different widget pointer types,
    // from which a bare braced list could not deduce one element type. The QAction list below
    // needs no such help.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Win().OpenFileBtn(), Win().ReductionScrollBar(), Win().ThresholdBar(), Win().RedBar(),
             Win().GreenBar(), Win().BlueBar(), Win().EquiDistButton(), Win().EquiSolidButton(),
             Win().OrthogonalButton(), Win().ViewAngleEdit(), Win().ViewAngleApplyBtn()})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    for (QAction* a : {Win().LoadImage1(), Win().VerInfo1(), Win().Exit1()})
        EXPECT_TRUE(a->isEnabled());
    // Nothing is painted right of the panel.
    const QImage shot = Paint();
    // Panel1 ends at x = 200, so this sample lies well right of it. The points compared with it
    // are one just beside the panel, one in the middle and (810, 620), the last pixel of an 811 x
    // 621 area.
    const QRgb background = shot.pixel(600, 300);
    for (const QPoint p : {QPoint(210, 10), QPoint(400, 200), QPoint(810, 620)})
        EXPECT_EQ(shot.pixel(p), background);
}

// One row of the layout table. Control is a function and not a widget pointer because the rows are
// built before a fixture has created its window; the test calls it on its own window.
struct TPlace {
    const char* Name;
    std::function<QWidget*(const TMainFormTestAccess&)> Control;
    // Relative to the parent widget, as QWidget::geometry() gives it. Rows with different parents
    // can't be compared directly, and moving a control to another parent changes the numbers
    // expected here.
    QRect Geometry;
    const char* Caption;
    const char* Hint;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name when a
// test fails. Without it the report would show the raw bytes of the struct, so it must stay in the
// same namespace as TPlace.
void PrintTo(const TPlace& p, std::ostream* os) {
    *os << p.Name;
}

class LayoutTest : public TWindowTest, public ::testing::WithParamInterface<TPlace> {};

// Gives the text a user reads on the control, whatever its class calls it. The four classes are
// not derived from one another, so the order of the casts does not matter; QAbstractButton covers
// push buttons and radio buttons alike.
std::string CaptionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    // Scroll bars and other widgets without text end here, which is why their rows carry an empty
    // caption. A group box with an empty title gives the same result by way of its title.
    return "";
}

TEST_P(LayoutTest, ControlHasItsPlaceCaptionAndHint) {
    const TPlace& p = GetParam();
    QWidget* w = p.Control(Win());
    // EXPECT and not ASSERT, so one run reports a wrong place, caption and hint together.
    EXPECT_EQ(w->geometry(), p.Geometry);
    EXPECT_EQ(CaptionOf(w), p.Caption);
    EXPECT_EQ(w->toolTip().toStdString(), p.Hint);
}

// Makes a table entry from an accessor's name. The stated return type converts each accessor's own
// pointer type to QWidget*, so all rows fit the same field.
#define CONTROL(name) [](const TMainFormTestAccess& f) -> QWidget* { return f.name(); }

// The lambda at the end turns Name into the test's suffix, so names must be unique and hold just
// letters, digits or underscores. For an edit box the caption column is its starting text, such as
// 35.5 for the latitude.
INSTANTIATE_TEST_SUITE_P(
    Controls, LayoutTest,
    ::testing::Values(
        TPlace{"Panel1", CONTROL(Panel1), QRect(0, -4, 201, 560), "", ""},
        TPlace{"OpenFileBtn", CONTROL(OpenFileBtn), QRect(6, 8, 96, 22), "Load Image",
               "Load an image file (jpg/bmp)"},
        TPlace{"ResumeSetBtn", CONTROL(ResumeSetBtn), QRect(6, 32, 96, 21), "Resume setting",
               "Load previous setting for this image"},
        TPlace{"GridONOFFBtn", CONTROL(GridONOFFBtn), QRect(6, 56, 96, 22), "Grid on/off",
               "Show/Hide 'web'"},
        TPlace{"BWCOToggleBtn", CONTROL(BWCOToggleBtn), QRect(6, 80, 96, 22), "BW/Color",
               "Toggle (Black/White - Color)"},
        TPlace{"ReductionBox", CONTROL(ReductionBox), QRect(108, 0, 85, 106), "Reduction",
               "Reduce image"},
        TPlace{"ReductionScrollBar", CONTROL(ReductionScrollBar), QRect(12, 20, 21, 79), "",
               "Image size reduction"},
        TPlace{"ExposureGroupBox", CONTROL(ExposureGroupBox), QRect(1, 108, 192, 133), "Exposure",
               ""},
        TPlace{"ThresholdBar", CONTROL(ThresholdBar), QRect(32, 34, 137, 15), "",
               "Change exposure: 500/1000 = 0.500"},
        TPlace{"BlueBar", CONTROL(BlueBar), QRect(32, 112, 80, 15), "",
               "Change contribution of Blue component: 255/255 = 1.000"},
        TPlace{"RenewBWBtn", CONTROL(RenewBWBtn), QRect(128, 72, 45, 22), "Apply",
               "Renew B/W image"},
        TPlace{"OpennessGroupBox", CONTROL(OpennessGroupBox), QRect(1, 241, 192, 101), "", ""},
        TPlace{"MakeOpnFileBtn", CONTROL(MakeOpnFileBtn), QRect(141, 72, 45, 22), "Save..",
               "Save openness of each cell of the web in a text file."},
        TPlace{"SunGroupBox", CONTROL(SunGroupBox), QRect(1, 348, 192, 129), "Sun", ""},
        TPlace{"LatitudeEdit", CONTROL(LatitudeEdit), QRect(40, 16, 41, 23), "35.5",
               "Latitude (Negative for Southern hem.)"},
        TPlace{"DayEditHintOff", CONTROL(DayEdit), QRect(40, 64, 41, 23), "20", ""},
        TPlace{"DrawSunBtn", CONTROL(DrawSunBtn), QRect(4, 96, 45, 22), "Draw",
               "Draw solar track "},
        TPlace{"CopySunBtn", CONTROL(CopySunBtn), QRect(96, 96, 45, 22), "Copy",
               "Copy penetration time to clipborad"},
        TPlace{"GroupBox1", CONTROL(GroupBox1), QRect(1, 483, 189, 69), "LensType", ""},
        TPlace{"EquiSolidButton", CONTROL(EquiSolidButton), QRect(10, 32, 108, 17),
               "EquiSolidAngle", "Analyze as equisolid angle projection image"},
        TPlace{"ViewAngleEdit", CONTROL(ViewAngleEdit), QRect(132, 506, 51, 21), "180.0", ""},
        TPlace{"ViewAngleApplyBtn", CONTROL(ViewAngleApplyBtn), QRect(130, 46, 53, 18), "Apply",
               ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// pixelSize() returns -1 for a font set in points, so these checks also require the sizes to be
// set in pixels, independent of the screen's resolution.
TEST_F(ShellTest, FontsAndColoursFollowTheDesign) {
    EXPECT_EQ(Form->font().pixelSize(), 12);
    EXPECT_EQ(Win().Panel1()->font().pixelSize(), 15);
    EXPECT_EQ(Win().OpenFileBtn()->font().pixelSize(), 13);
    EXPECT_EQ(Win().ExposureGroupBox()->font().pixelSize(), 13);
    EXPECT_EQ(Win().OpennessGroupBox()->font().pixelSize(), 15);
    EXPECT_EQ(Win().Label5()->font().pixelSize(), 13);
    EXPECT_EQ(Win().MeanOpnLabel()->font().pixelSize(), 15);
    EXPECT_EQ(Win().CurReductionLabel()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(Win().SunPenetLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The Active group is named because MoEdit is disabled here: its palette would otherwise
    // answer with the Disabled colour, and the design's green would not be seen.
    EXPECT_EQ(Win().MoEdit()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 128, 0));
    // Disabled before an image is loaded, the sun edit boxes grey their text.
    EXPECT_FALSE(Win().MoEdit()->isEnabled());
    EXPECT_NE(Win().MoEdit()->palette().color(QPalette::Disabled, QPalette::Text),
              QColor(0, 128, 0));
    EXPECT_EQ(Win().ViewAngleEdit()->palette().color(QPalette::Text), QColor(0, 128, 128));
}

// However small the window is dragged, every menu item and the whole panel
// stay in it.
TEST_F(ShellTest, WindowKeepsTheMenuAndThePanelWhenShrunk) {
    // Qt holds a resize to the window's minimum size, so asking for far too little yields the
    // smallest window a user can reach.
    Form->resize(50, 50);
    // Delivers pending resize and layout events, so that the geometry read below is the settled
    // one.
    QApplication::processEvents();
    const QMenuBar* bar = Form->menuBar();
    for (QAction* a : bar->actions()) {
        const QRect place = bar->actionGeometry(a);
        EXPECT_FALSE(place.isEmpty()) << a->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(place)) << a->text().toStdString();
    }
    // bottomRight() is the last pixel inside a QRect, not one past it, so containing this point
    // means the panel is not cut by a single pixel.
    const QPoint panelEnd = Win().Panel1()->mapTo(Form.get(), Win().Panel1()->rect().bottomRight());
    EXPECT_TRUE(Form->rect().contains(panelEnd));
    EXPECT_TRUE(Win().ClientArea()->rect().contains(Win().ViewAngleEdit()->mapTo(
        Win().ClientArea(), Win().ViewAngleEdit()->rect().bottomRight())));
}

TEST_F(ShellTest, MenuBarHoldsSixItemsWithAccessKeysThenAnalysis) {
    std::vector<std::string> captions;
    const QList<QAction*> actions = Form->menuBar()->actions();
    for (QAction* a : actions) {
        captions.push_back(a->text().toStdString());
        // One comparison checks both directions: the last entry must have a submenu, and the
        // entries before it must not.
        EXPECT_EQ(a->menu() != nullptr, a == actions.back());
    }
    // The ampersands are part of the text, so this fixes order, number and access keys at once.
    // The keys L, W, E, R, I, X and A are all different; a new item should keep them so.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"&LoadImage", "B&W/Color", "&Evaluate", "&ResumeSetting",
                                        "Ver&Info", "E&xit", "&Analysis"}));
}

// ---- The enabling rule ----

enum class TState { NoImage, Colour, BlackWhite, ColourWithSun, BlackWhiteWithSun };

struct TEnablingCase {
    const char* Name;
    TState State;
    // The facts the expected states are worked out from. BW and Sun each need an image but not
    // each other, which gives four combinations with an image and one without: the five rows of
    // the table.
    bool Image, BW, Sun;
};

void PrintTo(const TEnablingCase& c, std::ostream* os) {
    *os << c.Name;
}

class EnablingTest : public TWindowTest, public ::testing::WithParamInterface<TEnablingCase> {
protected:
    // Reaches a state through the same buttons a user clicks. The photograph must come first, as
    // both buttons are disabled without one. A loaded photograph shows in colour, so Colour needs
    // no click. With BlackWhiteWithSun the track is drawn before the view changes, so the row also
    // shows that the sun buttons stay enabled across the toggle.
    void Enter(TState state) {
        if (state == TState::NoImage)
            return;
        Load(WriteWhitePhoto("p.bmp"));
        if (state == TState::ColourWithSun || state == TState::BlackWhiteWithSun)
            Click(Win().DrawSunBtn());
        if (state == TState::BlackWhite || state == TState::BlackWhiteWithSun)
            Click(Win().BWCOToggleBtn());
    }
};

TEST_P(EnablingTest, ControlsFollowTheTable) {
    const TEnablingCase& c = GetParam();
    Enter(c.State);
    const TMainFormTestAccess f = Win();
    EXPECT_EQ(f.ResumeSetBtn()->isEnabled(), c.Image);
    EXPECT_EQ(f.ResumeSetting1()->isEnabled(), c.Image);
    EXPECT_EQ(f.BWCOToggleBtn()->isEnabled(), c.Image);
    EXPECT_EQ(f.BW1()->isEnabled(), c.Image);
    EXPECT_EQ(f.GridONOFFBtn()->isEnabled(), c.Image);
    EXPECT_EQ(f.DrawSunBtn()->isEnabled(), c.Image);
    EXPECT_EQ(f.LatitudeEdit()->isEnabled(), c.Image);
    EXPECT_EQ(f.MoEdit()->isEnabled(), c.Image);
    EXPECT_EQ(f.DayEdit()->isEnabled(), c.Image);
    EXPECT_EQ(f.RenewBWBtn()->isEnabled(), c.BW);
    EXPECT_EQ(f.CalcOpnBtn()->isEnabled(), c.BW);
    EXPECT_EQ(f.Eval1()->isEnabled(), c.BW);
    EXPECT_EQ(f.MakeOpnFileBtn()->isEnabled(), c.BW);
    // The one control here that follows BW in reverse: it is enabled without an image and in
    // colour, and locked while the black and white view is shown.
    EXPECT_EQ(f.ReductionScrollBar()->isEnabled(), !c.BW);
    // Expected disabled in all the states, since Enter never clicks CalcOpnBtn.
    EXPECT_FALSE(f.CopyResultBtn()->isEnabled());
    EXPECT_EQ(f.ClearSunBtn()->isEnabled(), c.Sun);
    EXPECT_EQ(f.CopySunBtn()->isEnabled(), c.Sun);
    EXPECT_EQ(f.SaveSunBtn()->isEnabled(), c.Sun);
    for (QWidget* w : std::initializer_list<QWidget*>{f.OpenFileBtn(), f.ThresholdBar(), f.RedBar(),
                                                      f.EquiDistButton(), f.ViewAngleEdit(),
                                                      f.ViewAngleApplyBtn()})
        EXPECT_TRUE(w->isEnabled());
}

// Reading a row: ColourWithSun is true, false, true, so the image controls and the three sun
// buttons are on, the black and white controls are off and the reduction bar stays usable.
INSTANTIATE_TEST_SUITE_P(
    States, EnablingTest,
    ::testing::Values(TEnablingCase{"NoImage", TState::NoImage, false, false, false},
                      TEnablingCase{"Colour", TState::Colour, true, false, false},
                      TEnablingCase{"BlackWhite", TState::BlackWhite, true, true, false},
                      TEnablingCase{"ColourWithSun", TState::ColourWithSun, true, false, true},
                      TEnablingCase{"BlackWhiteWithSun", TState::BlackWhiteWithSun, true, true,
                                    true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Takes the menu item instead of the button and goes both ways: the second click must free the
// reduction bar and lock CalcOpnBtn again.
TEST_F(ShellTest, ViewToggleFromTheMenuSwitchesBackAndForth) {
    Load(WriteWhitePhoto("p.bmp"));
    ClickMenu(Win().BW1());
    EXPECT_TRUE(Win().ShowingBW());
    EXPECT_FALSE(Win().ReductionScrollBar()->isEnabled());
    ClickMenu(Win().BW1());
    EXPECT_FALSE(Win().ShowingBW());
    EXPECT_TRUE(Win().ReductionScrollBar()->isEnabled());
    EXPECT_FALSE(Win().CalcOpnBtn()->isEnabled());
}

// triggerAction moves the bar as a user's action would. At five percent a step the 10% end is
// position 2 and the 100% end is position 20; one step back is 19, hence 95%.
TEST_F(ShellTest, ReductionBarEndsGiveTenAndHundredPercent) {
    Win().ReductionScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "10%");
    EXPECT_EQ(Win().ReductionPercent(), 10);
    Win().ReductionScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "100%");
    Win().ReductionScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "95%");
}

TEST_F(ShellTest, ReductionChangesThePaintedImageSize) {
    Load(WriteWhitePhoto("p.bmp"));
    MoveBar(Win().ReductionScrollBar(), 5); // 25 %
    Paint();
    // The test photograph is 1200 x 800 pixels, so 25% gives 1200 * 25 / 100 = 300 by 200.
    EXPECT_EQ(Win().ImageWidth(), 300);
    EXPECT_EQ(Win().ImageHeight(), 200);
}

TEST_F(ShellTest, GridToggledTwiceShowsTheMarksAlone) {
    Load(WriteWhitePhoto("p.bmp"));
    const QImage marks = Paint();
    Click(Win().GridONOFFBtn());
    const QImage web = Paint();
    Click(Win().GridONOFFBtn());
    EXPECT_NE(web, marks);
    // Compares whole pictures pixel by pixel, so anything left over from the web, or any other
    // change on the window, fails here.
    EXPECT_EQ(Paint(), marks);
}

TEST_F(ShellTest, ExitAnsweredNoKeepsEverything) {
    Load(WriteWhitePhoto("p.bmp"));
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    Dialogs.BoxAnswers.push_back(TMsgResult::No);
    ClickMenu(Win().Exit1());
    // ASSERT, since the lines below index Boxes[0] and would read past the end if no box had
    // appeared.
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Quit Job?");
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Zenvale2");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNo);
    EXPECT_TRUE(Form->isVisible());
    // The settings file must not exist yet: saving belongs after the Yes, not before the question.
    EXPECT_FALSE(FileExists(Path("zvl.ini")));
}

TEST_F(ShellTest, ExitAnsweredYesSavesAndCloses) {
    Load(WriteWhitePhoto("p.bmp"));
    Dialogs.BoxAnswers.push_back(TMsgResult::Yes);
    ClickMenu(Win().Exit1());
    EXPECT_FALSE(Form->isVisible());
    // Tab-separated: file name without folder, threshold, red, green and blue weights (255/255 =
    // 1.000), web centre 300 and 300, radius 200, north 45.000, reduction 50, a 0 and the view
    // angle, ended by CR LF. Changing the order or the number of decimals breaks this test.
    EXPECT_EQ(ReadFile(Path("zvl.ini")),
              "p.bmp\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
}

TEST_F(ShellTest, ClosingWithoutImageWritesNothing) {
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Dialogs.Messages.empty());
    // Looks for files of any name in the test's folder, so a stray file other than the settings
    // would also be noticed.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

// Until the project has a web page the box shows no address line.
TEST_F(ShellTest, AboutBoxHasTheVersionAndTheNoticeSeparatedByACarriageReturn) {
    ClickMenu(Win().VerInfo1());
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    const std::string& text = Dialogs.Boxes[0].Text;
    // rfind with position 0 can match at the very start alone, which makes this a test for the
    // prefix.
    EXPECT_EQ(text.rfind("Zenvale 2 (Ver 2.03c)\r", 0), 0u);
    // The prefix above already ends in a carriage return, so a count of one means that the notice
    // after it is a single unbroken line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("http"), std::string::npos);
    EXPECT_EQ(text.find("www"), std::string::npos);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Zenvale2");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
}

TEST_F(ShellTest, UncaughtErrorIsReportedAndTheProgramGoesOn) {
    Type(Win().ViewAngleEdit(), "abc");
    Click(Win().ViewAngleApplyBtn());
    ASSERT_EQ(Dialogs.Errors.size(), 1u);
    EXPECT_EQ(Dialogs.Errors[0], "'abc' is not a valid floating point value");
    // The failed conversion must leave the stored angle as it was, while the box keeps the typed
    // text for the user to correct.
    EXPECT_EQ(Win().ViewAngle(), 180.0);
    EXPECT_EQ(Text(Win().ViewAngleEdit()), "abc");
    Type(Win().ViewAngleEdit(), "150");
    Click(Win().ViewAngleApplyBtn());
    EXPECT_EQ(Win().ViewAngle(), 150.0);
    // Still the one error from before: the valid 150 was applied without adding another.
    EXPECT_EQ(Dialogs.Errors.size(), 1u);
}

} // namespace
} // namespace zv::test
