// SPDX-License-Identifier: MIT
// The openness results panel and the sun panel.
#include "app/tests/WindowFixture.h"

#include "platform/FilePath.h"
#include "platform/Format.h"
#include "sun/uSunInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv::test {
namespace {

// A white photograph in the black/white view, the web dragged wholly onto
// it (centre 300, 200, radius 190): every pixel of the circle is sky.
class ResultsTest : public TWindowTest {
protected:
    // The order matters: the image must be painted before the first press, because a drag does not
    // start while the window does not know the image's size. The first drag goes 100 pixels up and
    // takes the centre from 300 to 200. The second takes the arrow 10 pixels to the left and the
    // radius from 200 to 190; it starts at height 210 because the arrow has moved up with the web.
    void SetUp() override {
        TWindowTest::SetUp();
        Load(WriteWhitePhoto("p.bmp"));
        Paint();
        Press(Qt::LeftButton, 510, 310);
        MoveTo(510, 210);
        Release(Qt::LeftButton, 510, 210);
        Press(Qt::LeftButton, 740, 210);
        MoveTo(730, 210);
        Release(Qt::LeftButton, 730, 210);
        // The figures expected in the tests depend on this position. A failed assertion in SetUp
        // keeps the test body from running, so a broken drag shows up here and not as a wrong
        // percentage.
        ASSERT_EQ(GridLoc().CenterY, 200);
        ASSERT_EQ(GridLoc().Radius, 190);
        Click(Win().BWCOToggleBtn());
    }
    // Paints afresh and counts the pixels that are exactly pure yellow, the colour in which the
    // sun tracks show. Each comparison adds 0 or 1.
    int YellowPixels() {
        const QImage shot = Paint();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) == qRgb(255, 255, 0);
        return count;
    }
};

TEST_F(ResultsTest, EvalShowsPercentAndCopyPutsTheResultsLine) {
    EXPECT_FALSE(Win().CopyResultBtn()->isEnabled());
    ClickMenu(Win().Eval1());
    // Exact comparison is meant: with sky in every pixel of the circle the mean is 1.0, with no
    // rounding to allow for.
    EXPECT_EQ(Win().OpennessResult().MeanOpenness, 1.0);
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    ASSERT_TRUE(Win().CopyResultBtn()->isEnabled());
    Click(Win().CopyResultBtn());
    // The site factors are read from the result and formatted here, so this checks that label and
    // clipboard agree with it, not the factors themselves. The copied line leaves out the percent
    // signs and ends in CR LF.
    const TOpennessResult& r = Win().OpennessResult();
    EXPECT_EQ(Dialogs.Clipboard, "p.bmp\t100.0\t" + Format("%.1f", r.SiteFactorSOC * 100) + "\t" +
                                     Format("%.1f", r.SiteFactorUOC * 100) + "\r\n");
    EXPECT_EQ(Text(Win().SiteFctSOCLabel()), Format("%.1f%%", r.SiteFactorSOC * 100));
}

TEST_F(ResultsTest, QuarterOpennessIsCopiedAs25Point0) {
    // No evaluation runs here: the fraction is set by hand and the button enabled by hand, to test
    // the formatting alone. 0.25 becomes 25.0, and the 11 characters compared are "p.bmp", a TAB,
    // "25.0" and a TAB.
    Win().OpennessResult().MeanOpenness = 0.25;
    Win().CopyResultBtn()->setEnabled(true);
    Click(Win().CopyResultBtn());
    EXPECT_EQ(Dialogs.Clipboard.substr(0, 11), "p.bmp\t25.0\t");
}

TEST_F(ResultsTest, SwitchingTheViewDisablesCopy) {
    Click(Win().CalcOpnBtn());
    Click(Win().BWCOToggleBtn());
    EXPECT_FALSE(Win().CopyResultBtn()->isEnabled());
}

TEST_F(ResultsTest, CancelledSaveRunsNoEvaluation) {
    // An empty answer stands for a cancelled save dialog.
    Dialogs.SaveAnswers.push_back(std::nullopt);
    Click(Win().MakeOpnFileBtn());
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs.SaveRequests[0].Filter, "zvl files (*.zvl)|*.ZVL");
    EXPECT_EQ(Dialogs.SaveRequests[0].Title, "Save openness of all cells to a file...");
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "p.zvl");
    EXPECT_TRUE(Dialogs.SaveRequests[0].OverwritePrompt);
    // The label still has its placeholder, which shows that the name is asked for before anything
    // is calculated.
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "--.-%");
    EXPECT_FALSE(Win().CopyResultBtn()->isEnabled());
}

class SaveNameTest : public ResultsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveNameTest, ExtensionIsForced) {
    Dialogs.SaveAnswers.push_back(Path(GetParam()));
    Click(Win().MakeOpnFileBtn());
    // Both parameters must end up as site1.zvl: "site1" gains the extension and "site1.txt" has
    // its own replaced.
    EXPECT_TRUE(FileExists(Path("site1.zvl")));
    EXPECT_FALSE(FileExists(Path(GetParam())) && std::string(GetParam()) != "site1.zvl");
    // Saving the cells also fills the results panel, with no separate Eval.
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    EXPECT_TRUE(Win().CopyResultBtn()->isEnabled());

    // A track has to be drawn first, since the save button of the sun panel is disabled while
    // there is none.
    Click(Win().DrawSunBtn());
    Dialogs.SaveAnswers.push_back(Path(GetParam()));
    Click(Win().SaveSunBtn());
    EXPECT_TRUE(FileExists(Path("site1.sun")));
    // The list also holds the request of the .zvl save above, so the latest one is looked at.
    EXPECT_EQ(Dialogs.SaveRequests.back().Filter, "sun files (*.sun)|*.SUN");
    EXPECT_EQ(Dialogs.SaveRequests.back().Title, "Save solar beam penetration info in a day...");
    EXPECT_EQ(Dialogs.SaveRequests.back().FileName, "p.sun");
}

INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest, ::testing::Values("site1", "site1.txt"));

// The name chosen is "site1", so an overwrite prompt for that name would not concern site1.zvl.
// The window therefore asks about the final name itself. No must leave the old contents, Yes must
// replace them.
TEST_F(ResultsTest, ForcedNameOfAnExistingFileIsConfirmed) {
    WriteFile(Path("site1.zvl"), "old");
    Dialogs.SaveAnswers.push_back(Path("site1"));
    Dialogs.BoxAnswers.push_back(TMsgResult::No);
    Click(Win().MakeOpnFileBtn());
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              Path("site1.zvl") + " already exists.\rDo you want to replace it?");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(ReadFile(Path("site1.zvl")), "old");

    Dialogs.SaveAnswers.push_back(Path("site1"));
    Dialogs.BoxAnswers.push_back(TMsgResult::Yes);
    Click(Win().MakeOpnFileBtn());
    EXPECT_NE(ReadFile(Path("site1.zvl")), "old");
}

TEST_F(ResultsTest, UnwritableResultFileShowsThePathAloneWithTheReasonBehindIt) {
    // Drawing enables the sun save button, so both buttons can go through the same loop. The boxes
    // are emptied on each pass, so the count of one belongs to that button alone.
    Click(Win().DrawSunBtn());
    for (QPushButton* save : {Win().MakeOpnFileBtn(), Win().SaveSunBtn()}) {
        Dialogs.Boxes.clear();
        Dialogs.SaveAnswers.push_back(Path("no such folder/site1"));
        Click(save);
        const std::string target = Path(save == Win().SaveSunBtn() ? "no such folder/site1.sun"
                                                                   : "no such folder/site1.zvl");
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text, target);
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Zenvale2");
        EXPECT_NE(Dialogs.Boxes[0].Detail.find("No such file or directory"), std::string::npos)
            << Dialogs.Boxes[0].Detail;
    }
    // The failed write does not undo the evaluation: the percentage is shown although no file was
    // made.
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    EXPECT_EQ(Text(Win().SunPenetLabel()), " 718 min");
}

// ---- Sun panel ----

TEST_F(ResultsTest, DrawWithTheStartValuesOverOpenSky) {
    // No yellow before the drawing, so any yellow counted afterwards comes from the track.
    EXPECT_EQ(YellowPixels(), 0);
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Text(Win().DayLenLabel()), " 718 min");
    // Nothing but sky lies in the circle, so the sun shines through for the whole day length and
    // both labels agree. The number is padded to four places, hence the space before 718.
    EXPECT_EQ(Text(Win().SunPenetLabel()), " 718 min");
    EXPECT_TRUE(Win().SunDrawn());
    EXPECT_GT(YellowPixels(), 0);
    Click(Win().CopySunBtn());
    EXPECT_EQ(Dialogs.Clipboard, "p.bmp\t35.5\t9\t20\t718\t718\r\n");
}

// The longest and shortest days at latitude 70: 1439 takes all four places, 0 is padded with three
// spaces. The day stays 21 for the second drawing, only the month is typed again.
TEST_F(ResultsTest, PolarDayAndNightFillTheFourPlaces) {
    Type(Win().LatitudeEdit(), "70");
    Type(Win().MoEdit(), "6");
    Type(Win().DayEdit(), "21");
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Text(Win().DayLenLabel()), "1439 min");
    Type(Win().MoEdit(), "12");
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Text(Win().DayLenLabel()), "   0 min");
}

// The values are strings because they are typed into the edit boxes as they stand.
struct TSunRequest {
    const char* Name;
    const char* Latitude;
    const char* Month;
    const char* Day;
    bool Valid;
};

void PrintTo(const TSunRequest& r, std::ostream* os) {
    *os << r.Name;
}

class SunRequestTest : public ResultsTest, public ::testing::WithParamInterface<TSunRequest> {};

TEST_P(SunRequestTest, OnlyCalendarDatesAndLatitudesUpTo89Point9AreDrawn) {
    const TSunRequest& r = GetParam();
    Type(Win().LatitudeEdit(), r.Latitude);
    Type(Win().MoEdit(), r.Month);
    Type(Win().DayEdit(), r.Day);
    Click(Win().DrawSunBtn());
    // A request out of range is dropped without a word: no track, no message and no error. This
    // differs from text that is not a number, which is reported.
    EXPECT_EQ(Win().SkyRef().SunTracksRef().size(), r.Valid ? 1u : 0u);
    EXPECT_EQ(Win().SunDrawn(), r.Valid);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// The cases sit on both sides of each limit: 89.9 is drawn and 90 is not, February 28 is drawn and
// 29 is not. "-3" reads as an integer, so it is refused as a day and not as a bad number.
INSTANTIATE_TEST_SUITE_P(Requests, SunRequestTest,
                         ::testing::Values(TSunRequest{"North89p9", "89.9", "6", "1", true},
                                           TSunRequest{"South89p9", "-89.9", "6", "1", true},
                                           TSunRequest{"North90", "90", "6", "1", false},
                                           TSunRequest{"South90", "-90", "6", "1", false},
                                           TSunRequest{"Feb29", "35.5", "2", "29", false},
                                           TSunRequest{"Feb28", "35.5", "2", "28", true},
                                           TSunRequest{"Apr31", "35.5", "4", "31", false},
                                           TSunRequest{"Dec31", "35.5", "12", "31", true},
                                           TSunRequest{"Month13", "35.5", "13", "1", false},
                                           TSunRequest{"Month0", "35.5", "0", "1", false},
                                           TSunRequest{"Day0", "35.5", "9", "0", false},
                                           TSunRequest{"NegativeDay", "35.5", "9", "-3", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResultsTest, NonNumberInAnEditBoxIsReportedAndAddsNoTrack) {
    Type(Win().MoEdit(), "Sep");
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Dialogs.Errors, std::vector<std::string>{"'Sep' is not a valid integer value"});
    EXPECT_TRUE(Win().SkyRef().SunTracksRef().empty());
}

// 35.47 rounds to 35.5 in the copied line; the 11 characters end with the TAB after it.
TEST_F(ResultsTest, LatitudeIsCopiedWithOneDecimal) {
    Type(Win().LatitudeEdit(), "35.47");
    Click(Win().DrawSunBtn());
    Click(Win().CopySunBtn());
    EXPECT_EQ(Dialogs.Clipboard.substr(0, 11), "p.bmp\t35.5\t");
}

// After an edit the boxes no longer match the drawn track, so Copy waits for the next Draw. Clear
// and Save stay enabled, as the track is still there. Day 21 is a new request, so the second Draw
// adds a track to the first.
TEST_F(ResultsTest, EditingAfterDrawDisablesOnlyCopy) {
    Click(Win().DrawSunBtn());
    Type(Win().DayEdit(), "21");
    EXPECT_FALSE(Win().CopySunBtn()->isEnabled());
    EXPECT_TRUE(Win().ClearSunBtn()->isEnabled());
    EXPECT_TRUE(Win().SaveSunBtn()->isEnabled());
    Click(Win().DrawSunBtn());
    EXPECT_TRUE(Win().CopySunBtn()->isEnabled());
    EXPECT_EQ(Win().SkyRef().SunTracksRef().size(), 2u);
}

// A repeated request adds no second track, and the penetration is not counted twice.
TEST_F(ResultsTest, SameRequestTwiceKeepsOneTrack) {
    Click(Win().DrawSunBtn());
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Win().SkyRef().SunTracksRef().size(), 1u);
    EXPECT_EQ(Text(Win().SunPenetLabel()), " 718 min");
}

// The day is changed between the drawings because an equal request would leave just one track, and
// the test would not show that several are removed. The last check paints again to see that they
// are gone from the image too.
TEST_F(ResultsTest, ClearRemovesAllTracks) {
    Click(Win().DrawSunBtn());
    Type(Win().DayEdit(), "21");
    Click(Win().DrawSunBtn());
    Click(Win().ClearSunBtn());
    EXPECT_TRUE(Win().SkyRef().SunTracksRef().empty());
    EXPECT_EQ(Text(Win().DayLenLabel()), "---- min");
    EXPECT_FALSE(Win().ClearSunBtn()->isEnabled());
    EXPECT_FALSE(Win().CopySunBtn()->isEnabled());
    EXPECT_FALSE(Win().SaveSunBtn()->isEnabled());
    EXPECT_EQ(YellowPixels(), 0);
}

} // namespace
} // namespace zv::test
