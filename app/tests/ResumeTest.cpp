// SPDX-License-Identifier: MIT
// Resume setting and the settings line written by the window.
#include "app/tests/WindowFixture.h"

#include "image/uPhotograph.h"
#include "settings/SettingsFile.h"
#include "web/uGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <filesystem>

namespace zv::test {
namespace {

// Resume looks up the loaded photograph in zvl.ini, which holds one tab-separated line per
// photograph: file name, threshold, red, green and blue weight, web centre x and y, radius, north,
// reduction in percent, lens type and view angle. The last two may be missing. The tests write
// such lines by hand and read the result from the window's controls, or change the controls and
// read the file back.
class ResumeTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // The photograph is written here but not loaded, so that a test can put zvl.ini in place
        // first.
        Photo = WriteWhitePhoto("p.bmp");
    }
    // Replaces the whole settings file. The text goes in as given, so a test supplies its own tabs
    // and \r\n line ends.
    void WriteIni(const std::string& content) { WriteFile(Path("zvl.ini"), content); }
    // What WriteWhitePhoto returned, for use with Load. Settings lines carry the bare name p.bmp
    // instead.
    std::string Photo;
};

TEST_F(ResumeTest, RestoresTheLineAndSaysSo) {
    // The line for other.jpg comes first and differs in its values, so a Resume that took the
    // first line instead of the matching one would fail below.
    WriteIni("other.jpg\t0.1\t0.1\t0.1\t0.1\t1\t1\t1\t1\t100\r\n"
             "p.bmp\t0.600\t0.030\t1.000\t1.000\t320\t290\t150\t10.000\t35\t1\t150.00\r\n");
    Load(Photo);
    ClickMenu(Win().ResumeSetting1());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Prev. Setting for this file resumed"});
    EXPECT_EQ(Win().ThresholdBar()->value(), 600);
    // 0.030 of the bar's 255 is 7.65, and the bar lands on 7, not 8. The weight then follows the
    // bar, 7/255 or about 0.027, and no longer equals the stored 0.030.
    EXPECT_EQ(Win().RedBar()->value(), 7);
    EXPECT_EQ(Win().BWInfo()->GetRedWeight(), 7.0 / 255);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.600");
    EXPECT_EQ(GridLoc().CenterX, 320);
    EXPECT_EQ(GridLoc().CenterY, 290);
    EXPECT_EQ(GridLoc().Radius, 150);
    EXPECT_EQ(GridLoc().North, 10.0);
    EXPECT_EQ(Win().ReductionPercent(), 35);
    // One bar position stands for 5 percent, so 35% is position 7.
    EXPECT_EQ(Win().ReductionScrollBar()->value(), 7);
    EXPECT_EQ(Text(Win().CurReductionLabel()), "35%");
    EXPECT_EQ(Win().LensType(), 1);
    EXPECT_TRUE(Win().EquiSolidButton()->isChecked());
    EXPECT_EQ(Win().SkyRef().GridRef().GetLensType(), 1);
    EXPECT_EQ(Text(Win().ViewAngleEdit()), "150.0");
    // The view angle spans the whole picture, so the zenith angle at the edge is half of it: 150 /
    // 2 = 75.
    EXPECT_EQ(Win().SkyRef().GridRef().GetEdgeZenith(), 75.0);
    Paint();
    // The photograph is 1200 pixels wide, and 35% of that is 420.
    EXPECT_EQ(Win().ImageWidth(), 420);
}

// The window and the settings model the batch tool uses end in the same state.
class ResumeMatchesModelTest : public ResumeTest,
                               public ::testing::WithParamInterface<const char*> {};

// Sends one line down two ways: through zvl.ini and the Resume button into the window, and through
// SplitSettingsFields and ApplySettingsFields into a plain TWindowSettings. A rounding or clamping
// rule changed on one side alone shows up here as a difference.
TEST_P(ResumeMatchesModelTest, WindowStateEqualsTheModel) {
    const std::string line = std::string("p.bmp\t") + GetParam();
    WriteIni(line + "\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    // Starts from the state of a fresh window, so fields that the line leaves out, such as lens
    // type and view angle in the first case, have a value to be compared with.
    TWindowSettings expected = FreshWindowSettings();
    ApplySettingsFields(SplitSettingsFields(line), expected);
    EXPECT_EQ(Win().BWInfo()->GetThreshold(), expected.BWInfo.GetThreshold());
    EXPECT_EQ(Win().BWInfo()->GetRedWeight(), expected.BWInfo.GetRedWeight());
    EXPECT_EQ(Win().BWInfo()->GetBlueWeight(), expected.BWInfo.GetBlueWeight());
    EXPECT_EQ(Win().ThresholdBar()->value(), expected.ThresholdPos);
    EXPECT_EQ(Win().GreenBar()->value(), expected.GreenPos);
    EXPECT_EQ(GridLoc().Radius, expected.GridLoc.Radius);
    EXPECT_EQ(GridLoc().North, expected.GridLoc.North);
    EXPECT_EQ(Win().ReductionPercent(), expected.ReductionPercent);
    EXPECT_EQ(Win().ReductionScrollBar()->value(), expected.ReductionPosition);
    EXPECT_EQ(Win().SkyRef().PhotographRef().GetReduction(), expected.ReductionPercent);
    EXPECT_EQ(Win().LensType(), expected.LensType);
    EXPECT_EQ(Win().ViewAngle(), expected.ViewAngle);
}

// The first line stops after the reduction, has a threshold finer than a thousandth and a
// reduction between two bar steps. The second is complete and has weights that fall between bar
// positions. The third leaves the ranges: threshold 1.2, red weight -0.1, reduction 400.
INSTANTIATE_TEST_SUITE_P(Lines, ResumeMatchesModelTest,
                         ::testing::Values("0.5004\t1\t1\t1\t300\t300\t200\t45\t52",
                                           "0.5\t0.03\t0.9\t1\t10\t20\t30\t270.5\t5\t2\t120",
                                           "1.2\t-0.1\t1\t1\t300\t300\t200\t45\t400\t0\t180"));

// 52 lies between bar positions 10 (50%) and 11 (55%). The percentage is held apart from the bar,
// so it isn't rounded to a step: the label says 52% and the picture becomes 1200 * 0.52 = 624
// pixels wide.
TEST_F(ResumeTest, StoredOffStepReductionIsKeptWhileTheBarStays) {
    WriteIni("p.bmp\t0.5\t1\t1\t1\t300\t300\t200\t45\t52\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Text(Win().CurReductionLabel()), "52%");
    EXPECT_EQ(Win().ReductionPercent(), 52);
    Paint();
    EXPECT_EQ(Win().ImageWidth(), 624);
}

// Names are compared with regard to case: a line for P.BMP doesn't serve p.bmp.
TEST_F(ResumeTest, MissingLineSaysNotFound) {
    WriteIni("P.BMP\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Prev. Setting for this file NOT FOUND"});
}

// Without a zvl.ini Resume stays silent, unlike the case of a file that lacks the line, which
// gives the NOT FOUND message.
TEST_F(ResumeTest, NoSettingsFileDoesNothing) {
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// Fields are applied from left to right until one fails, and nothing is rolled back. Here the
// threshold and the web arrive, the tenth field stops the run, and the lens type 1 and the angle
// behind it are not reached. The error takes the place of the "resumed" message.
TEST_F(ResumeTest, MalformedFieldIsReportedAfterTheFieldsBeforeIt) {
    WriteIni("p.bmp\t0.6\t1\t1\t1\t320\t290\t150\t10\tfifty\t1\t150\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Dialogs.Errors, std::vector<std::string>{"'fifty' is not a valid integer value"});
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Win().ThresholdBar()->value(), 600);
    EXPECT_EQ(GridLoc().CenterX, 320);
    // The reduction and the lens type still have the values the window started with, 50 and 0.
    EXPECT_EQ(Win().ReductionPercent(), 50);
    EXPECT_EQ(Win().LensType(), 0);
}

// A radius no photograph can have is refused like a malformed field, before
// the web moves; the exposure before it stays applied.
TEST_F(ResumeTest, RadiusBeyondAnyPhotographIsReportedAndLeavesTheWeb) {
    // 2147483647 is the largest 32-bit signed integer, so it parses as a number and has to be
    // caught by the range check. The limit in the message is 2 to the power of 20.
    WriteIni("p.bmp\t0.6\t1\t1\t1\t320\t290\t2147483647\t10\t50\t1\t150\r\n");
    Load(Photo);
    // Taken after Load and before Resume, so it is the web that Resume found.
    const TGridLoc before = GridLoc();
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Dialogs.Errors, std::vector<std::string>{"radius 2147483647 is beyond any "
                                                       "photograph: at most 1048576 pixels "
                                                       "either way"});
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Win().ThresholdBar()->value(), 600);
    EXPECT_EQ(GridLoc().Radius, before.Radius);
    // The centre stands before the radius in the line, yet 320 isn't applied either: the web is
    // taken as a whole or not at all.
    EXPECT_EQ(GridLoc().CenterX, before.CenterX);
}

// LensType keeps the raw number from the line, while the button and the web hold on to the last
// known projection. The two can therefore disagree until the user picks a lens.
TEST_F(ResumeTest, UnknownLensTypeIsStoredButChangesNoButtonNorTheWeb) {
    WriteIni("p.bmp\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\t7\t180\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Win().LensType(), 7);
    EXPECT_TRUE(Win().EquiDistButton()->isChecked());
    EXPECT_EQ(Win().SkyRef().GridRef().GetLensType(), 0);
    // This button is already checked, so the click doesn't toggle it. It must still count as a
    // choice, or the stored 7 would stay.
    Click(Win().EquiDistButton());
    EXPECT_EQ(Dialogs.Messages.back(), "EquiDistance Projection");
    EXPECT_EQ(Win().LensType(), 0);
}

// A click on a lens button announces the projection in a message. Resume sets the button too, and
// the exact one-element list shows that no such message comes with it.
TEST_F(ResumeTest, LensTypeRestoredWithoutAMessage) {
    WriteIni("p.bmp\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\t2\t180\r\n");
    Load(Photo);
    Click(Win().ResumeSetBtn());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Prev. Setting for this file resumed"});
    EXPECT_TRUE(Win().OrthogonalButton()->isChecked());
}

// p.bmp has no line yet, so leaving it for r.bmp starts a save. The save fails, but the load must
// go on: the new photograph is shown and the old file keeps its bytes.
TEST_F(ResumeTest, FailedSaveShowsTheFileNameAndKeepsTheOldFile) {
    const std::string old = "q.bmp\t0.500\t1.000\t1.000\t1.000\t1\t2\t3\t4.000\t50\t0\t180.00\r\n";
    WriteIni(old);
    Load(Photo);
    std::filesystem::create_directory(Path("zvl.ini.lock")); // the save cannot begin
    Load(WriteWhitePhoto("r.bmp"));
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"zvl.ini"});
    // MessageDetails runs parallel to Messages, so index 0 is the detail of the box checked above.
    EXPECT_NE(Dialogs.MessageDetails[0].find("zvl"), std::string::npos);
    EXPECT_EQ(ReadFile(Path("zvl.ini")), old);
    EXPECT_EQ(Win().ImageFileName(), "r.bmp");
}

// A name with a line break would write a line of its own choosing for another
// photograph: its line is refused with a box, the other lines stay.
TEST_F(ResumeTest, ANameWithALineBreakIsNotStoredAndSaysWhy) {
    const std::string old = "q.bmp\t0.500\t1.000\t1.000\t1.000\t1\t2\t3\t4.000\t50\t0\t180.00\r\n";
    WriteIni(old);
    // Between its two line breaks the name holds a complete ten-field line for B.bmp with
    // threshold 0.010. Written out unchecked, it would be found as the settings of that
    // photograph.
    Load(WriteWhitePhoto("x\nB.bmp\t0.010\t1\t1\t1\t1\t1\t1\t1\t50\nz.bmp"));
    MoveBar(Win().ThresholdBar(), 600);
    // Loading the next photograph is what starts the save of the one before.
    Load(Photo);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_NE(Dialogs.Messages[0].find("not saved"), std::string::npos) << Dialogs.Messages[0];
    EXPECT_EQ(ReadFile(Path("zvl.ini")), old);
    EXPECT_EQ(Win().ImageFileName(), "p.bmp");
}

// Something that is no file in the settings file's place is named in a box,
// on Resume as on a save, and left as it is.
TEST_F(ResumeTest, AFolderInPlaceOfTheSettingsFileIsReported) {
    // The folder takes the very name of the settings file, so it can be neither read as one nor
    // replaced by one.
    std::filesystem::create_directory(Path("zvl.ini"));
    Load(Photo);
    Click(Win().ResumeSetBtn());
    ASSERT_EQ(Dialogs.Errors.size(), 1u);
    EXPECT_NE(Dialogs.Errors[0].find("a folder, not a settings file"), std::string::npos)
        << Dialogs.Errors[0];
    // The save on leaving p.bmp meets the same folder. It reports through ShowMessage, with the
    // reason in the detail, where Resume used ShowError. That Messages holds just this one entry
    // also shows that Resume added none.
    Load(WriteWhitePhoto("r.bmp"));
    ASSERT_EQ(Dialogs.Messages, std::vector<std::string>{"zvl.ini"});
    EXPECT_NE(Dialogs.MessageDetails[0].find("a folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(Path("zvl.ini")));
}

// The stored line is recognised in spite of its leading blanks, and its content, which is no valid
// settings text, doesn't matter because it is replaced and not parsed. The new line goes to the
// end, and the empty line at the top is dropped.
TEST_F(ResumeTest, CloseWritesAChangedLineAfterTheOtherPhotographs) {
    WriteIni("\r\n  p.bmp\told\r\nq.bmp\tkeep\r\n");
    Load(Photo);
    MoveBar(Win().ThresholdBar(), 600);
    // Has to be queued before close(), which asks while it runs. With an empty queue the box would
    // get the answer Escape gives.
    Dialogs.BoxAnswers.push_back(TMsgResult::Yes); // replace the stored line
    Form->close();
    EXPECT_EQ(ReadFile(Path("zvl.ini")),
              "q.bmp\tkeep\r\n"
              "p.bmp\t0.600\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
}

// ---- When a photograph's line is written ----

const std::string kStoredA =
    "a.bmp\t0.600\t0.988\t1.000\t1.000\t320\t290\t150\t10.000\t50\t0\t180.00";

// A photograph only looked at keeps its line, whatever the window showed it
// with: the web fitted to b does not land on a's line.
TEST_F(ResumeTest, ViewingAPhotographKeepsItsStoredLine) {
    WriteIni(kStoredA + "\r\n");
    const std::string a = WriteWhitePhoto("a.bmp");
    const std::string b = WriteWhitePhoto("b.bmp");
    Load(a);
    Load(b);
    Paint();
    // The drag goes 20 right and 30 down, which takes the web's centre from 300, 300 to the 320,
    // 330 expected in b's line.
    Press(Qt::LeftButton, 510, 310);
    MoveTo(530, 340);
    Release(Qt::LeftButton, 530, 340);
    const std::string storedB =
        "b.bmp\t0.500\t1.000\t1.000\t1.000\t320\t330\t200\t45.000\t50\t0\t180.00";
    // Writes b's line, which is new and so needs no answer from the user. The line for a stays in
    // its place, since a was merely viewed.
    Load(a);
    EXPECT_EQ(ReadFile(Path("zvl.ini")), kStoredA + "\r\n" + storedB + "\r\n");
    // Now b has a line as well and is shown without a change, so neither this load nor the close
    // may alter the file.
    Load(b);
    Form->close();
    EXPECT_EQ(ReadFile(Path("zvl.ini")), kStoredA + "\r\n" + storedB + "\r\n");
}

// Each way of changing a photograph's settings while it is shown (and Resume)
// writes its line when the next photograph is loaded: after Resume at once,
// otherwise once the user agreed to replace the stored line.
class SettingsChangeTest;

// One row of the table below. SettingsChangeTest is declared ahead because Change takes the
// fixture by reference, while the fixture needs this struct as its parameter type.
struct TChangeCase {
    // Ends up in the test's name, so it must consist of letters, digits or underscores. The test
    // also compares it with "Resume" to decide whether a question is expected.
    const char* Name;
    // Runs while a.bmp is shown, before b.bmp is loaded.
    std::function<void(SettingsChangeTest&)> Change;
    const char* Line; // a.bmp's line written afterwards
};

// GoogleTest finds this overload through the namespace of TChangeCase, so it must stay beside the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const TChangeCase& c, std::ostream* os) {
    *os << c.Name;
}

// The lambdas in the case table are not members of the fixture, so whatever they call has to be
// public here.
class SettingsChangeTest : public ResumeTest, public ::testing::WithParamInterface<TChangeCase> {
public:
    TMainFormTestAccess Window() { return Win(); }
    // Moves the web by the difference of the two points, which are window coordinates: from 510,
    // 310 to 500, 300 takes the centre from 300, 300 to 290, 290.
    void Drag(int fromX, int fromY, int toX, int toY) {
        Paint();
        Press(Qt::LeftButton, fromX, fromY);
        MoveTo(toX, toY);
        Release(Qt::LeftButton, toX, toY);
    }
    using TWindowTest::Click;
    using TWindowTest::MoveBar;
    using TWindowTest::Type;
};

TEST_P(SettingsChangeTest, ChangedOrResumedPhotographIsWritten) {
    // The line for q.bmp comes second here and first in the expected file. That order proves that
    // a.bmp's line was written anew, even in the Resume case, where its text is the same as
    // before.
    WriteIni(kStoredA + "\r\nq.bmp\tkeep\r\n");
    Load(WriteWhitePhoto("a.bmp"));
    GetParam().Change(*this);
    const bool resumed = std::string(GetParam().Name) == "Resume";
    if (!resumed)
        Dialogs.BoxAnswers.push_back(TMsgResult::Yes);
    // Drops boxes shown during the change, so that the count at the end covers just the load of
    // b.bmp.
    Dialogs.Boxes.clear();
    Load(WriteWhitePhoto("b.bmp"));
    EXPECT_EQ(ReadFile(Path("zvl.ini")), "q.bmp\tkeep\r\n" + std::string(GetParam().Line) + "\r\n");
    EXPECT_EQ(Dialogs.Boxes.size(), resumed ? 0u : 1u);
}

// Apart from Resume, the expected lines start from the window's own values and not from kStoredA,
// because loading a photograph doesn't apply its stored line. One field differs in each: blue 200
// / 255 = 0.784, for example, or bar position 8 for 40%.
INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsChangeTest,
    ::testing::Values(
        TChangeCase{"Resume", [](SettingsChangeTest& t) { t.Click(t.Window().ResumeSetBtn()); },
                    "a.bmp\t0.600\t0.988\t1.000\t1.000\t320\t290\t150\t10.000\t50\t0\t180.00"},
        TChangeCase{"ExposureBar",
                    [](SettingsChangeTest& t) { t.MoveBar(t.Window().BlueBar(), 200); },
                    "a.bmp\t0.500\t1.000\t1.000\t0.784\t300\t300\t200\t45.000\t50\t0\t180.00"},
        TChangeCase{"WebDrag", [](SettingsChangeTest& t) { t.Drag(510, 310, 500, 300); },
                    "a.bmp\t0.500\t1.000\t1.000\t1.000\t290\t290\t200\t45.000\t50\t0\t180.00"},
        TChangeCase{"Reduction",
                    [](SettingsChangeTest& t) { t.MoveBar(t.Window().ReductionScrollBar(), 8); },
                    "a.bmp\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t40\t0\t180.00"},
        TChangeCase{"Lens", [](SettingsChangeTest& t) { t.Click(t.Window().OrthogonalButton()); },
                    "a.bmp\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t2\t180.00"},
        TChangeCase{"ViewAngle",
                    [](SettingsChangeTest& t) {
                        t.Type(t.Window().ViewAngleEdit(), "170");
                        t.Click(t.Window().ViewAngleApplyBtn());
                    },
                    "a.bmp\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t0\t170.00"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Photographs without a line take the settings they were shown with, so a
// series loaded one after another inherits the first one's settings.
TEST_F(ResumeTest, PhotographsWithoutALineTakeTheSettingsShown) {
    // The lines are written one step behind: c's when d is loaded, d's on close. No answer is
    // queued, as these lines are new and the resumed one is written without a question.
    WriteIni(kStoredA + "\r\n");
    Load(WriteWhitePhoto("a.bmp"));
    Click(Win().ResumeSetBtn());
    Load(WriteWhitePhoto("c.bmp"));
    Load(WriteWhitePhoto("d.bmp"));
    Form->close();
    const std::string settings =
        "\t0.600\t0.988\t1.000\t1.000\t320\t290\t150\t10.000\t50\t0\t180.00\r\n";
    EXPECT_EQ(ReadFile(Path("zvl.ini")), kStoredA + "\r\nc.bmp" + settings + "d.bmp" + settings);
}

// Resume followed by the next load, round after round, stores what the bars
// showed: 252 stays 0.988 and the bar stays at 252.
TEST_F(ResumeTest, ResumeRoundsKeepTheStoredExposure) {
    // The weights are bar positions in three decimals: 252 / 255 = 0.988, 1 / 255 = 0.004, 128 /
    // 255 = 0.502.
    const std::string line =
        "p.bmp\t0.637\t0.988\t0.004\t0.502\t300\t300\t200\t45.000\t50\t0\t180.00";
    WriteIni(line + "\r\n");
    const std::string other = WriteWhitePhoto("q.bmp");
    // 0.988 * 255 is 251.94. Plain truncation would put the bar at 251, store 0.984 and lose
    // another step in the next round, hence several rounds.
    for (int round = 0; round < 3; ++round) {
        Load(Photo);
        Click(Win().ResumeSetBtn());
        EXPECT_EQ(Win().ThresholdBar()->value(), 637);
        EXPECT_EQ(Win().RedBar()->value(), 252);
        EXPECT_EQ(Win().GreenBar()->value(), 1);
        EXPECT_EQ(Win().BlueBar()->value(), 128);
        Load(other);
        // From the second round on q.bmp may have a line too, so p.bmp's is picked out instead of
        // comparing the whole file.
        EXPECT_EQ(FindSettingsLine(SplitSettingsText(ReadFile(Path("zvl.ini"))), "p.bmp"), line);
    }
}

} // namespace
} // namespace zv::test
