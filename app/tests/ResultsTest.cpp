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
        ASSERT_EQ(GridLoc().CenterY, 200);
        ASSERT_EQ(GridLoc().Radius, 190);
        Click(Form->BWCOToggleBtn);
    }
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
    EXPECT_FALSE(Form->CopyResultBtn->isEnabled());
    ClickMenu(Form->Eval1);
    EXPECT_EQ(Form->OpennessResult.MeanOpenness, 1.0);
    EXPECT_EQ(Text(Form->MeanOpnLabel), "100.0%");
    ASSERT_TRUE(Form->CopyResultBtn->isEnabled());
    Click(Form->CopyResultBtn);
    const TOpennessResult& r = Form->OpennessResult;
    EXPECT_EQ(Dialogs.Clipboard, "p.bmp\t100.0\t" + Format("%.1f", r.SiteFactorSOC * 100) + "\t" +
                                     Format("%.1f", r.SiteFactorUOC * 100) + "\r\n");
    EXPECT_EQ(Text(Form->SiteFctSOCLabel), Format("%.1f%%", r.SiteFactorSOC * 100));
}

TEST_F(ResultsTest, QuarterOpennessIsCopiedAs25Point0) {
    Form->OpennessResult.MeanOpenness = 0.25;
    Form->CopyResultBtn->setEnabled(true);
    Click(Form->CopyResultBtn);
    EXPECT_EQ(Dialogs.Clipboard.substr(0, 11), "p.bmp\t25.0\t");
}

TEST_F(ResultsTest, SwitchingTheViewDisablesCopy) {
    Click(Form->CalcOpnBtn);
    Click(Form->BWCOToggleBtn);
    EXPECT_FALSE(Form->CopyResultBtn->isEnabled());
}

TEST_F(ResultsTest, CancelledSaveRunsNoEvaluation) {
    Dialogs.SaveAnswers.push_back(std::nullopt);
    Click(Form->MakeOpnFileBtn);
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs.SaveRequests[0].Filter, "zvl files (*.zvl)|*.ZVL");
    EXPECT_EQ(Dialogs.SaveRequests[0].Title, "Save openness of all cells to a file...");
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "p.zvl");
    EXPECT_TRUE(Dialogs.SaveRequests[0].OverwritePrompt);
    EXPECT_EQ(Text(Form->MeanOpnLabel), "--.-%");
    EXPECT_FALSE(Form->CopyResultBtn->isEnabled());
}

class SaveNameTest : public ResultsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveNameTest, ExtensionIsForced) {
    Dialogs.SaveAnswers.push_back(Path(GetParam()));
    Click(Form->MakeOpnFileBtn);
    EXPECT_TRUE(FileExists(Path("site1.zvl")));
    EXPECT_FALSE(FileExists(Path(GetParam())) && std::string(GetParam()) != "site1.zvl");
    EXPECT_EQ(Text(Form->MeanOpnLabel), "100.0%");
    EXPECT_TRUE(Form->CopyResultBtn->isEnabled());

    Click(Form->DrawSunBtn);
    Dialogs.SaveAnswers.push_back(Path(GetParam()));
    Click(Form->SaveSunBtn);
    EXPECT_TRUE(FileExists(Path("site1.sun")));
    EXPECT_EQ(Dialogs.SaveRequests.back().Filter, "sun files (*.sun)|*.SUN");
    EXPECT_EQ(Dialogs.SaveRequests.back().Title, "Save solar beam penetration info in a day...");
    EXPECT_EQ(Dialogs.SaveRequests.back().FileName, "p.sun");
}

INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest, ::testing::Values("site1", "site1.txt"));

TEST_F(ResultsTest, ForcedNameOfAnExistingFileIsConfirmed) {
    WriteFile(Path("site1.zvl"), "old");
    Dialogs.SaveAnswers.push_back(Path("site1"));
    Dialogs.BoxAnswers.push_back(TMsgResult::No);
    Click(Form->MakeOpnFileBtn);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              Path("site1.zvl") + " already exists.\rDo you want to replace it?");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(ReadFile(Path("site1.zvl")), "old");

    Dialogs.SaveAnswers.push_back(Path("site1"));
    Dialogs.BoxAnswers.push_back(TMsgResult::Yes);
    Click(Form->MakeOpnFileBtn);
    EXPECT_NE(ReadFile(Path("site1.zvl")), "old");
}

TEST_F(ResultsTest, UnwritableResultFileShowsThePathAloneWithTheReasonBehindIt) {
    Click(Form->DrawSunBtn);
    for (QPushButton* save : {Form->MakeOpnFileBtn, Form->SaveSunBtn}) {
        Dialogs.Boxes.clear();
        Dialogs.SaveAnswers.push_back(Path("no such folder/site1"));
        Click(save);
        const std::string target = Path(save == Form->SaveSunBtn ? "no such folder/site1.sun"
                                                                 : "no such folder/site1.zvl");
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text, target);
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Zenvale2");
        EXPECT_NE(Dialogs.Boxes[0].Detail.find("No such file or directory"), std::string::npos)
            << Dialogs.Boxes[0].Detail;
    }
    EXPECT_EQ(Text(Form->MeanOpnLabel), "100.0%");
    EXPECT_EQ(Text(Form->SunPenetLabel), " 718 min");
}

// ---- Sun panel ----

TEST_F(ResultsTest, DrawWithTheStartValuesOverOpenSky) {
    EXPECT_EQ(YellowPixels(), 0);
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Text(Form->DayLenLabel), " 718 min");
    EXPECT_EQ(Text(Form->SunPenetLabel), " 718 min");
    EXPECT_TRUE(Form->SunDrawn);
    EXPECT_GT(YellowPixels(), 0);
    Click(Form->CopySunBtn);
    EXPECT_EQ(Dialogs.Clipboard, "p.bmp\t35.5\t9\t20\t718\t718\r\n");
}

TEST_F(ResultsTest, PolarDayAndNightFillTheFourPlaces) {
    Type(Form->LatitudeEdit, "70");
    Type(Form->MoEdit, "6");
    Type(Form->DayEdit, "21");
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Text(Form->DayLenLabel), "1439 min");
    Type(Form->MoEdit, "12");
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Text(Form->DayLenLabel), "   0 min");
}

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
    Type(Form->LatitudeEdit, r.Latitude);
    Type(Form->MoEdit, r.Month);
    Type(Form->DayEdit, r.Day);
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Form->SkyRef().SunTracksRef().size(), r.Valid ? 1u : 0u);
    EXPECT_EQ(Form->SunDrawn, r.Valid);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.empty());
}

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
    Type(Form->MoEdit, "Sep");
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Dialogs.Errors, std::vector<std::string>{"'Sep' is not a valid integer value"});
    EXPECT_TRUE(Form->SkyRef().SunTracksRef().empty());
}

TEST_F(ResultsTest, LatitudeIsCopiedWithOneDecimal) {
    Type(Form->LatitudeEdit, "35.47");
    Click(Form->DrawSunBtn);
    Click(Form->CopySunBtn);
    EXPECT_EQ(Dialogs.Clipboard.substr(0, 11), "p.bmp\t35.5\t");
}

TEST_F(ResultsTest, EditingAfterDrawDisablesOnlyCopy) {
    Click(Form->DrawSunBtn);
    Type(Form->DayEdit, "21");
    EXPECT_FALSE(Form->CopySunBtn->isEnabled());
    EXPECT_TRUE(Form->ClearSunBtn->isEnabled());
    EXPECT_TRUE(Form->SaveSunBtn->isEnabled());
    Click(Form->DrawSunBtn);
    EXPECT_TRUE(Form->CopySunBtn->isEnabled());
    EXPECT_EQ(Form->SkyRef().SunTracksRef().size(), 2u);
}

TEST_F(ResultsTest, SameRequestTwiceKeepsOneTrack) {
    Click(Form->DrawSunBtn);
    Click(Form->DrawSunBtn);
    EXPECT_EQ(Form->SkyRef().SunTracksRef().size(), 1u);
    EXPECT_EQ(Text(Form->SunPenetLabel), " 718 min");
}

TEST_F(ResultsTest, ClearRemovesAllTracks) {
    Click(Form->DrawSunBtn);
    Type(Form->DayEdit, "21");
    Click(Form->DrawSunBtn);
    Click(Form->ClearSunBtn);
    EXPECT_TRUE(Form->SkyRef().SunTracksRef().empty());
    EXPECT_EQ(Text(Form->DayLenLabel), "---- min");
    EXPECT_FALSE(Form->ClearSunBtn->isEnabled());
    EXPECT_FALSE(Form->CopySunBtn->isEnabled());
    EXPECT_FALSE(Form->SaveSunBtn->isEnabled());
    EXPECT_EQ(YellowPixels(), 0);
}

} // namespace
} // namespace zv::test
