// SPDX-License-Identifier: MIT
// The exposure bars and the projection controls.
#include "app/tests/WindowFixture.h"

#include "platform/Format.h"
#include "web/uGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace zv::test {
namespace {

using ExposureTest = TWindowTest;

// Moves the exposure bars and the projection controls of a real window and checks that labels,
// hints, the black/white parameters, the grid and the painted picture agree. Bar positions are
// whole numbers: the threshold counts thousandths, so 600 gives 0.6, and a colour weight counts
// 255ths. A settings line takes the opposite way, from the file to the bars. Projection and view
// angle go on to the sky's grid, and the web appears when they are set with a photograph loaded.
// Message texts are collected in Dialogs.
TEST_F(ExposureTest, ThresholdBarUpdatesLabelAndParameters) {
    MoveBar(Win().ThresholdBar(), 600);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.600");
    EXPECT_EQ(Win().BWInfo()->GetThreshold(), 0.6);
}

TEST_F(ExposureTest, ColourBarRewritesTheUnchangedThreshold) {
    MoveBar(Win().RedBar(), 100);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.500");
    // Exact comparison works because the weight is the position divided by 255 in double
    // precision, here about 0.392. Green was not moved and keeps its full weight.
    EXPECT_EQ(Win().BWInfo()->GetRedWeight(), 100.0 / 255);
    EXPECT_EQ(Win().BWInfo()->GetGreenWeight(), 1.0);
}

TEST_F(ExposureTest, LabelUsesTheLocaleDecimalSeparator) {
    // The separator is set before the bar moves, because the move is what writes the label.
    FormatSettings().DecimalSeparator = ',';
    MoveBar(Win().ThresholdBar(), 499);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0,499");
}

// Neighbouring steps look alike on a short bar: the hint tells them apart,
// also after the bars were set from a settings line.
TEST_F(ExposureTest, BarHintsShowTheCurrentValue) {
    // 252/255 is 0.98824, shown with three decimals as 0.988.
    MoveBar(Win().RedBar(), 252);
    EXPECT_EQ(Win().RedBar()->toolTip().toStdString(),
              "Change contribution of Red component: 252/255 = 0.988");
    EXPECT_EQ(Win().GreenBar()->toolTip().toStdString(),
              "Change contribution of Green component: 255/255 = 1.000");
    FormatSettings().DecimalSeparator = ',';
    MoveBar(Win().ThresholdBar(), 637);
    EXPECT_EQ(Win().ThresholdBar()->toolTip().toStdString(), "Change exposure: 637/1000 = 0,637");
    // The line starts with the photograph's name and the threshold, followed by the three weights.
    // Green's 0,004 times 255 is 1.02, which gives position 1, and the hint shows 1/255 = 0.0039
    // as 0,004 again. The numbers use the comma set above.
    WriteFile(Path("zvl.ini"), "p.bmp\t0,5\t1\t0,004\t1\t300\t300\t200\t45\t50\r\n");
    Load(WriteWhitePhoto("p.bmp"));
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Win().GreenBar()->toolTip().toStdString(),
              "Change contribution of Green component: 1/255 = 0,004");
    EXPECT_EQ(Win().BlueBar()->toolTip().toStdString(),
              "Change contribution of Blue component: 255/255 = 1,000");
}

TEST_F(ExposureTest, BlackWhiteViewFollowsTheThresholdAtTheNextPaint) {
    // Left half mid grey, right half white: a high threshold makes the grey canopy.
    Load(WritePhoto(
        "p.bmp", [](int x, int) { return x < 600 ? qRgb(128, 128, 128) : qRgb(255, 255, 255); }));
    Click(Win().BWCOToggleBtn());
    // The grey is 128/255, about 0.502, so it lies above this threshold and below the 0.8 set
    // next. White stays sky at both.
    MoveBar(Win().ThresholdBar(), 300);
    EXPECT_EQ(Paint().pixel(215, 400), qRgb(255, 255, 255));
    MoveBar(Win().ThresholdBar(), 800);
    Click(Win().RenewBWBtn());
    EXPECT_EQ(Paint().pixel(215, 400), qRgb(0, 0, 0));
    EXPECT_EQ(Paint().pixel(800, 400), qRgb(255, 255, 255));
}

using LensTest = TWindowTest;

TEST_F(LensTest, ChoosingAProjectionBeforeAnImageShowsItsNameOnly) {
    Click(Win().EquiSolidButton());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"EquiSolid Angle Projection"});
    EXPECT_EQ(Win().LensType(), 1);
    // The lens type is held by the window and by the grid, and the two must agree even before
    // there is a photograph to draw on.
    EXPECT_EQ(Win().SkyRef().GridRef().GetLensType(), 1);
    EXPECT_FALSE(Win().WebVisible());
}

TEST_F(LensTest, ChoosingAProjectionWithAnImageShowsTheWeb) {
    Load(WriteWhitePhoto("p.bmp"));
    Click(Win().OrthogonalButton());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Orthogonal Projection"});
    EXPECT_TRUE(Win().OrthogonalButton()->isChecked());
    EXPECT_FALSE(Win().EquiDistButton()->isChecked());
    EXPECT_TRUE(Win().WebVisible());
    Click(Win().EquiDistButton());
    // Messages still holds the first projection's name, so only the last entry belongs to this
    // click.
    EXPECT_EQ(Dialogs.Messages.back(), "EquiDistance Projection");
    EXPECT_EQ(Win().SkyRef().GridRef().GetLensType(), 0);
}

TEST_F(LensTest, ChoosingTheSelectedProjectionDoesNothing) {
    // Equidistant is the projection selected at the start, so this click changes nothing and must
    // not announce it again.
    Click(Win().EquiDistButton());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Win().EquiDistButton()->isChecked());
}

// Angle is the value kept, Shown the text the field is given afterwards; the two may differ by
// rounding.
struct TViewAngleCase {
    const char* Name;
    const char* Typed;
    double Angle;
    const char* Shown;
};

void PrintTo(const TViewAngleCase& c, std::ostream* os) {
    *os << c.Name;
}

// The window fixture is already a GoogleTest test class, so only the parameter interface is added.
// TestWithParam would bring in the test base a second time.
class ViewAngleTest : public TWindowTest, public ::testing::WithParamInterface<TViewAngleCase> {};

TEST_P(ViewAngleTest, ApplySetsTheEdgeZenithToHalfTheAngle) {
    const TViewAngleCase& c = GetParam();
    Load(WriteWhitePhoto("p.bmp"));
    Type(Win().ViewAngleEdit(), c.Typed);
    Click(Win().ViewAngleApplyBtn());
    EXPECT_EQ(Win().ViewAngle(), c.Angle);
    EXPECT_EQ(Text(Win().ViewAngleEdit()), c.Shown);
    // The angle spans the whole field, so the edge lies at half of it from the zenith: 150 gives
    // 75.
    EXPECT_EQ(Win().SkyRef().GridRef().GetEdgeZenith(), c.Angle / 2);
    EXPECT_TRUE(Win().WebVisible());
}

// 179.99 is displayed as 180.0 but stays in force unrounded, with the edge at 89.995. 400 is
// accepted as typed and puts the edge at 200.
INSTANTIATE_TEST_SUITE_P(Angles, ViewAngleTest,
                         ::testing::Values(TViewAngleCase{"Whole", "150", 150.0, "150.0"},
                                           TViewAngleCase{"TwoDecimals", "179.99", 179.99, "180.0"},
                                           TViewAngleCase{"NoRangeCheck", "400", 400.0, "400.0"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LensTest, DottedEdgeCircleIsPaintedForANarrowLens) {
    Load(WriteWhitePhoto("p.bmp"));
    // Painted after the load, so that the difference found below comes from applying the angle and
    // not from the photograph appearing.
    const QImage before = Paint();
    Type(Win().ViewAngleEdit(), "150");
    Click(Win().ViewAngleApplyBtn());
    EXPECT_NE(Paint(), before);
}

} // namespace
} // namespace zv::test
