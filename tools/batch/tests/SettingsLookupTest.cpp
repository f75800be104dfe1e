// SPDX-License-Identifier: MIT
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchSettings.h"
#include "tools/batch/tests/TestPhotos.h"

#include "platform/Errors.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

namespace zv::batch {
namespace {

using test::TScratchFolder;
using test::WriteFile;

class SettingsLookup : public testing::Test {
protected:
    // The separator is shared by the whole process: each test starts from the point, and TearDown
    // puts the old one back for the tests that follow.
    void SetUp() override { FormatSettings().DecimalSeparator = '.'; }
    void TearDown() override { FormatSettings().DecimalSeparator = SavedSeparator; }
    TWindowSettings For(const std::string& name, std::map<int, std::string> overrides = {}) {
        // A new lookup for each call, so nothing that an earlier one has read can answer for this
        // one.
        TSettingsLookup lookup(std::move(overrides));
        return lookup.SettingsFor(Dir.File(name), Warning);
    }
    void WriteIni(const std::string& text) { WriteFile(Dir.File("zvl.ini"), text); }

    TScratchFolder Dir;
    std::string Warning; // of the last For
    // Initialised when the fixture is built, before SetUp sets the point; read any later, it would
    // save the changed value.
    const char SavedSeparator = FormatSettings().DecimalSeparator;
};

// Apart from the threshold the values are written out, so a change of the defaults themselves
// fails too, not only a lookup that departs from them.
void ExpectFresh(const TWindowSettings& s) {
    const TWindowSettings fresh = FreshWindowSettings();
    EXPECT_EQ(s.BWInfo.GetThreshold(), fresh.BWInfo.GetThreshold());
    EXPECT_EQ(s.BWInfo.GetRedWeight(), 1.0);
    EXPECT_EQ(s.GridLoc.CenterX, 300);
    EXPECT_EQ(s.GridLoc.CenterY, 300);
    EXPECT_EQ(s.GridLoc.Radius, 200);
    EXPECT_EQ(s.GridLoc.North, 45.0);
    EXPECT_EQ(s.ReductionPercent, 50);
    EXPECT_EQ(s.LensType, 0);
    EXPECT_EQ(s.ViewAngle, 180.0);
}

TEST_F(SettingsLookup, WithoutSettingsFileThePhotographGetsTheFreshWindowsValues) {
    ExpectFresh(For("a.jpg"));
    EXPECT_EQ(Warning, "");
}

// A settings file whose lines do not match the photograph's name is most
// likely a mistake: the photograph is analysed, with a warning.
TEST_F(SettingsLookup, SettingsFileWithoutTheLineWarns) {
    // Both lines come close to a.jpg and neither counts: the first differs in case, the second has
    // spaces where the tabs belong.
    WriteIni("A.JPG\t0.300\t1.000\t1.000\t1.000\t1\t1\t1\t1.000\t50\t0\t180.00\r\n"
             "a.jpg 0.300 1.000 1.000 1.000 1 1 1 1.000 50 0 180.00\r\n");
    ExpectFresh(For("a.jpg"));
    EXPECT_EQ(Warning, "zvl.ini has no line for it; analysed with the defaults");
    For("a.jpg", {{kRadiusField, "100"}});
    EXPECT_EQ(Warning, "zvl.ini has no line for it; analysed with the defaults and the options");
    // This name does match the first line. Warning still holds the last text, so the lookup has to
    // clear it, not just leave it alone.
    For("A.JPG");
    EXPECT_EQ(Warning, "");
}

TEST_F(SettingsLookup, LeadingByteOrderMarkIsNoPartOfTheFirstName) {
    // The literal is split because \xBF directly before the a of a.jpg would be read as one longer
    // hex escape.
    WriteIni("\xEF\xBB\xBF"
             "a.jpg\t0.700\t1.000\t1.000\t1.000\t320\t300\t210\t5.000\t60\r\n");
    EXPECT_EQ(For("a.jpg").GridLoc.CenterX, 320);
    EXPECT_EQ(Warning, "");
}

// The window stored bar 252 as 0.988: the tool analyses with 252/255, as the
// window showed it, not with the truncated 251.
TEST_F(SettingsLookup, StoredWeightsAreTheBarsTheWindowShowed) {
    // 252/255 = 0.98824 is stored as 0.988, and 0.988 x 255 = 251.94 would truncate to 251, so the
    // bar has to be found by its three-decimal value. No bar is stored as 0.030 (7/255 gives
    // 0.027, 8/255 gives 0.031), so that one truncates.
    WriteIni("a.jpg\t0.637\t0.988\t0.004\t0.030\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
    const TWindowSettings s = For("a.jpg");
    EXPECT_EQ(s.RedPos, 252);
    EXPECT_EQ(s.GreenPos, 1);
    EXPECT_EQ(s.BluePos, 7); // hand-typed 0.03 x 255 = 7.65 truncates
    EXPECT_EQ(s.BWInfo.GetRedWeight(), 252.0 / 255);
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.637);
}

TEST_F(SettingsLookup, FirstMatchingLineWinsAndNamesAreCaseSensitive) {
    // The two img1.jpg lines differ in every field checked below, so a value taken from the wrong
    // one shows.
    WriteIni("IMG1.JPG\t0.300\t1.000\t1.000\t1.000\t1\t1\t1\t1.000\t50\t0\t180.00\r\n"
             "  \r\n"
             "img1.jpg\t0.700\t1.000\t1.000\t1.000\t400\t410\t250\t12.500\t60\t1\t150.00\r\n"
             "img1.jpg\t0.100\t1.000\t1.000\t1.000\t9\t9\t9\t9.000\t20\t2\t90.00\r\n");
    const TWindowSettings s = For("img1.jpg");
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.7);
    EXPECT_EQ(s.GridLoc.CenterX, 400);
    EXPECT_EQ(s.GridLoc.CenterY, 410);
    EXPECT_EQ(s.GridLoc.Radius, 250);
    EXPECT_EQ(s.GridLoc.North, 12.5);
    EXPECT_EQ(s.ReductionPercent, 60);
    EXPECT_EQ(s.LensType, 1);
    EXPECT_EQ(s.ViewAngle, 150.0);
    ExpectFresh(For("Img1.jpg"));
}

TEST_F(SettingsLookup, TenFieldLineKeepsTheFreshLensAndViewAngle) {
    WriteIni("p.jpg\t0.500\t0.030\t1.000\t1.000\t320\t300\t210\t0.000\t52\r\n");
    const TWindowSettings s = For("p.jpg");
    // 0.03 x 255 puts the red bar at 7; the bar moved, so all four are bar values.
    EXPECT_EQ(s.BWInfo.GetRedWeight(), 7.0 / 255);
    EXPECT_EQ(s.GridLoc.CenterX, 320);
    EXPECT_EQ(s.ReductionPercent, 52); // the bar stays at 10
    EXPECT_EQ(s.LensType, 0);
    EXPECT_EQ(s.ViewAngle, 180.0);
}

TEST_F(SettingsLookup, OptionsReplaceStoredFieldsAndGoThroughTheExposureBars) {
    WriteIni("p.jpg\t0.700\t1.000\t1.000\t1.000\t320\t300\t210\t5.000\t60\r\n");
    const TWindowSettings s =
        For("p.jpg", {{kRedField, "0.5"}, {kRadiusField, "222"}, {kLensField, "2"}});
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.7);
    // 0.5 x 255 = 127.5 truncates to bar 127, so the weight is 127/255 = 0.498, not 0.5.
    EXPECT_EQ(s.BWInfo.GetRedWeight(), 127.0 / 255);
    EXPECT_EQ(s.GridLoc.CenterX, 320);
    EXPECT_EQ(s.GridLoc.Radius, 222);
    EXPECT_EQ(s.GridLoc.North, 5.0);
    EXPECT_EQ(s.ReductionPercent, 60);
    EXPECT_EQ(s.LensType, 2); // added to a 10-field line
    EXPECT_EQ(s.ViewAngle, 180.0);
}

TEST_F(SettingsLookup, OptionsApplyToPhotographsWithoutALine) {
    // A threshold within the bar's step of the default moves no bar and is kept.
    const TWindowSettings s = For("none.jpg", {{kThresholdField, "0.5004"}, {kNorthField, "-20"}});
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.5004);
    // A negative north is kept as given, not turned into 340.
    EXPECT_EQ(s.GridLoc.North, -20.0);
    EXPECT_EQ(s.GridLoc.Radius, 200);
    EXPECT_EQ(s.ReductionPercent, 50);
}

TEST_F(SettingsLookup, OptionsApplyToAPhotographWhoseNameHoldsATab) {
    // Tabs separate the fields of a settings line; if this name were split at its tab, A.jpg would
    // land in the threshold's place.
    const TWindowSettings s = For("plot\tA.jpg", {{kRadiusField, "90"}});
    EXPECT_EQ(s.GridLoc.Radius, 90);
    EXPECT_EQ(s.GridLoc.CenterX, 300);
}

TEST_F(SettingsLookup, OptionsUsePointWhileTheFileUsesTheLocalesSeparator) {
    FormatSettings().DecimalSeparator = ',';
    WriteIni("p.jpg\t0,700\t1,000\t1,000\t1,000\t320\t300\t210\t5,500\t50\t0\t170,00\r\n");
    // One lookup meets both separators: 7.25 from the option replaces the stored 5,500, while
    // 0,700 and 170,00 still come from the file.
    const TWindowSettings s = For("p.jpg", {{kNorthField, "7.25"}});
    EXPECT_EQ(s.BWInfo.GetThreshold(), 0.7);
    EXPECT_EQ(s.GridLoc.North, 7.25);
    EXPECT_EQ(s.ViewAngle, 170.0);
}

struct TMalformedCase {
    const char* Why;
    const char* Line;
};

void PrintTo(const TMalformedCase& c, std::ostream* os) {
    *os << c.Why;
}

// SettingsLookup already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedSettingsLine : public SettingsLookup,
                              public testing::WithParamInterface<TMalformedCase> {};

TEST_P(MalformedSettingsLine, FailsThePhotograph) {
    // The good second line shows that a bad line costs only its own photograph, not the others in
    // the file.
    WriteIni(std::string(GetParam().Line) + "\r\nother.jpg\t0.5\t1\t1\t1\t1\t1\t1\t1\t50\r\n");
    EXPECT_THROW(For("p.jpg"), EConvertError);
    EXPECT_NO_THROW(For("other.jpg"));
}

// A line needs at least ten fields, the name included. 2147483647 still fits a 32-bit int and
// -1048577 is one past 2^20 in size, so both are refused for their range, not as unreadable
// numbers. Near 1e17 neighbouring doubles are 16 apart, too coarse for degrees; 1e999 is beyond
// the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSettingsLine,
    testing::Values(
        TMalformedCase{"nine fields", "p.jpg\t0.5\t1\t1\t1\t300\t300\t200\t45"},
        TMalformedCase{"text threshold", "p.jpg\tx\t1\t1\t1\t300\t300\t200\t45\t50"},
        TMalformedCase{"fractional centre", "p.jpg\t0.5\t1\t1\t1\t300.5\t300\t200\t45\t50"},
        TMalformedCase{"bad lens", "p.jpg\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\tq"},
        TMalformedCase{"comma in point locale", "p.jpg\t0,5\t1\t1\t1\t300\t300\t200\t45\t50"},
        TMalformedCase{"radius beyond any photograph",
                       "p.jpg\t0.5\t1\t1\t1\t300\t300\t2147483647\t45\t50"},
        TMalformedCase{"centre beyond any photograph",
                       "p.jpg\t0.5\t1\t1\t1\t300\t-1048577\t200\t45\t50"},
        TMalformedCase{"north beyond turning", "p.jpg\t0.5\t1\t1\t1\t300\t300\t200\t-1e17\t50"},
        TMalformedCase{"north beyond double", "p.jpg\t0.5\t1\t1\t1\t300\t300\t200\t1e999\t50"}));

} // namespace
} // namespace zv::batch
