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

TEST_F(ExposureTest, ThresholdBarUpdatesLabelAndParameters) {
    MoveBar(Form->ThresholdBar, 600);
    EXPECT_EQ(Text(Form->ThresholdValLabel), "0.600");
    EXPECT_EQ(Form->BWInfo->GetThreshold(), 0.6);
}

TEST_F(ExposureTest, ColourBarRewritesTheUnchangedThreshold) {
    MoveBar(Form->RedBar, 100);
    EXPECT_EQ(Text(Form->ThresholdValLabel), "0.500");
    EXPECT_EQ(Form->BWInfo->GetRedWeight(), 100.0 / 255);
    EXPECT_EQ(Form->BWInfo->GetGreenWeight(), 1.0);
}

TEST_F(ExposureTest, LabelUsesTheLocaleDecimalSeparator) {
    FormatSettings().DecimalSeparator = ',';
    MoveBar(Form->ThresholdBar, 499);
    EXPECT_EQ(Text(Form->ThresholdValLabel), "0,499");
}

// Neighbouring steps look alike on a short bar: the hint tells them apart,
// also after the bars were set from a settings line.
TEST_F(ExposureTest, BarHintsShowTheCurrentValue) {
    MoveBar(Form->RedBar, 252);
    EXPECT_EQ(Form->RedBar->toolTip().toStdString(),
              "Change contribution of Red component: 252/255 = 0.988");
    EXPECT_EQ(Form->GreenBar->toolTip().toStdString(),
              "Change contribution of Green component: 255/255 = 1.000");
    FormatSettings().DecimalSeparator = ',';
    MoveBar(Form->ThresholdBar, 637);
    EXPECT_EQ(Form->ThresholdBar->toolTip().toStdString(), "Change exposure: 637/1000 = 0,637");
    WriteFile(Path("zvl.ini"), "p.bmp\t0,5\t1\t0,004\t1\t300\t300\t200\t45\t50\r\n");
    Load(WriteWhitePhoto("p.bmp"));
    Click(Form->ResumeSetBtn);
    EXPECT_EQ(Form->GreenBar->toolTip().toStdString(),
              "Change contribution of Green component: 1/255 = 0,004");
    EXPECT_EQ(Form->BlueBar->toolTip().toStdString(),
              "Change contribution of Blue component: 255/255 = 1,000");
}

TEST_F(ExposureTest, BlackWhiteViewFollowsTheThresholdAtTheNextPaint) {
    // Left half mid grey, right half white: a high threshold makes the grey canopy.
    Load(WritePhoto(
        "p.bmp", [](int x, int) { return x < 600 ? qRgb(128, 128, 128) : qRgb(255, 255, 255); }));
    Click(Form->BWCOToggleBtn);
    MoveBar(Form->ThresholdBar, 300);
    EXPECT_EQ(Paint().pixel(215, 400), qRgb(255, 255, 255));
    MoveBar(Form->ThresholdBar, 800);
    Click(Form->RenewBWBtn);
    EXPECT_EQ(Paint().pixel(215, 400), qRgb(0, 0, 0));
    EXPECT_EQ(Paint().pixel(800, 400), qRgb(255, 255, 255));
}

using LensTest = TWindowTest;

TEST_F(LensTest, ChoosingAProjectionBeforeAnImageShowsItsNameOnly) {
    Click(Form->EquiSolidButton);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"EquiSolid Angle Projection"});
    EXPECT_EQ(Form->LensType, 1);
    EXPECT_EQ(Form->SkyRef().GridRef().GetLensType(), 1);
    EXPECT_FALSE(Form->WebVisible);
}

TEST_F(LensTest, ChoosingAProjectionWithAnImageShowsTheWeb) {
    Load(WriteWhitePhoto("p.bmp"));
    Click(Form->OrthogonalButton);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Orthogonal Projection"});
    EXPECT_TRUE(Form->OrthogonalButton->isChecked());
    EXPECT_FALSE(Form->EquiDistButton->isChecked());
    EXPECT_TRUE(Form->WebVisible);
    Click(Form->EquiDistButton);
    EXPECT_EQ(Dialogs.Messages.back(), "EquiDistance Projection");
    EXPECT_EQ(Form->SkyRef().GridRef().GetLensType(), 0);
}

TEST_F(LensTest, ChoosingTheSelectedProjectionDoesNothing) {
    Click(Form->EquiDistButton);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Form->EquiDistButton->isChecked());
}

struct TViewAngleCase {
    const char* Name;
    const char* Typed;
    double Angle;
    const char* Shown;
};

void PrintTo(const TViewAngleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ViewAngleTest : public TWindowTest, public ::testing::WithParamInterface<TViewAngleCase> {};

TEST_P(ViewAngleTest, ApplySetsTheEdgeZenithToHalfTheAngle) {
    const TViewAngleCase& c = GetParam();
    Load(WriteWhitePhoto("p.bmp"));
    Type(Form->ViewAngleEdit, c.Typed);
    Click(Form->ViewAngleApplyBtn);
    EXPECT_EQ(Form->ViewAngle, c.Angle);
    EXPECT_EQ(Text(Form->ViewAngleEdit), c.Shown);
    EXPECT_EQ(Form->SkyRef().GridRef().GetEdgeZenith(), c.Angle / 2);
    EXPECT_TRUE(Form->WebVisible);
}

INSTANTIATE_TEST_SUITE_P(Angles, ViewAngleTest,
                         ::testing::Values(TViewAngleCase{"Whole", "150", 150.0, "150.0"},
                                           TViewAngleCase{"TwoDecimals", "179.99", 179.99, "180.0"},
                                           TViewAngleCase{"NoRangeCheck", "400", 400.0, "400.0"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LensTest, DottedEdgeCircleIsPaintedForANarrowLens) {
    Load(WriteWhitePhoto("p.bmp"));
    const QImage before = Paint();
    Type(Form->ViewAngleEdit, "150");
    Click(Form->ViewAngleApplyBtn);
    EXPECT_NE(Paint(), before);
}

} // namespace
} // namespace zv::test
