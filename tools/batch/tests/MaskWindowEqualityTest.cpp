// SPDX-License-Identifier: MIT
// The same mask gives the window and the tool the same figures and files:
// the folder's zvl.mask, pixels off the image unknown.
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "platform/Format.h"
#include "tools/batch/tests/WindowEqualityFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>

namespace zv::batch::test {
namespace {

struct TMaskCase {
    const char* Why;
    const char* Line; // settings line after the photograph's name; "" for none
    const char* Mask; // zvl.mask line after the photograph's name
};

void PrintTo(const TMaskCase& c, std::ostream* os) {
    *os << c.Why;
}

class MaskWindowEquality : public TWindowEqualityTest<TMaskCase> {};

// Loading the photograph, choosing Outside pixels are unknown, Resume
// setting, black/white, Eval, a sun day and saving both files and the
// results table give what the tool gives with --outside unknown, the covered
// share and the sun's minutes on unknown pixels included.
TEST_P(MaskWindowEquality, ToolGivesTheWindowsFiguresUnderTheMask) {
    const std::string photo = Photos.File("site.jpg");
    WriteTestJpeg(photo, 11);
    if (*GetParam().Line)
        WriteFile(Photos.File("zvl.ini"), std::string("site.jpg\t") + GetParam().Line + "\r\n");
    const std::string mask = std::string("site.jpg\t") + GetParam().Mask + "\r\n";
    WriteFile(Photos.File("zvl.mask"), mask);

    std::vector<std::string> args = {
        photo,   "--outside", "unknown", "--zvl", ToolFiles.Path(), "--sun-file", ToolFiles.Path(),
        "--sun", "35.5",      "9",       "20"};
    const TToolRun shown = RunTool(args);
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    args.insert(args.end(), {"--decimals", "6"});
    const TToolRun precise = RunTool(args);
    ASSERT_EQ(precise.Status, 0) << precise.Err;

    const zv::test::TMainFormTestAccess win = Win();
    Dialogs.OpenAnswers.push_back(photo);
    win.OpenFileBtnClick();
    win.OutsideUnknown1()->trigger();
    win.ResumeSetBtnClick();
    win.BWCOToggleBtnClick();
    win.CalcOpnBtnClick();
    win.LatitudeEdit()->setText("35.5");
    win.MoEdit()->setText("9");
    win.DayEdit()->setText("20");
    win.DrawSunBtnClick();
    win.CalcOpnBtnClick(); // a results row with the day
    Dialogs.SaveAnswers.push_back(WindowFiles.File("results.tsv"));
    win.ResultsTableClick();
    zv::test::TMainFormTestAccess::Controls(*win.Results()).SaveBtn->click();
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.zvl"));
    win.MakeOpnFileBtnClick();
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.sun"));
    win.SaveSunBtnClick();
    ASSERT_TRUE(Dialogs.Errors.empty()) << Dialogs.Errors.front();

    const auto label = [](const QLabel* l) { return l->text().toStdString(); };
    // name, openness, soc, uoc, covered, day length, penetration, unknown minutes
    const std::vector<std::string> one = test::FirstRowFields(shown.Out);
    ASSERT_EQ(one.size(), 8u) << shown.Out;
    EXPECT_EQ(one[1] + "%", label(win.MeanOpnLabel()));
    EXPECT_EQ(one[2] + "%", label(win.SiteFctSOCLabel()));
    EXPECT_EQ(one[3] + "%", label(win.SiteFctUOCLabel()));
    EXPECT_EQ("Covered " + one[4] + "%", win.OpennessGroupBox()->title().toStdString());
    EXPECT_EQ(one[6] + " min",
              label(win.SunPenetLabel()).substr(label(win.SunPenetLabel()).find_first_not_of(' ')));
    EXPECT_EQ("Sun: " + one[7] + " min unknown", win.SunGroupBox()->title().toStdString());
    // The saved results table's columns of the tool's, under the same names;
    // the second row is the one with the day.
    const std::vector<std::string> table = Split(ReadFile(WindowFiles.File("results.tsv")), '\n');
    ASSERT_EQ(table.size(), 3u);
    const std::vector<std::string> names = Split(table[0], '\t');
    const std::vector<std::string> row = Split(table[2], '\t');
    ASSERT_EQ(names.size(), row.size());
    const auto cell = [&](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? "no " + name : row[size_t(at - names.begin())];
    };
    const std::string day = "35.5_9_20";
    EXPECT_EQ(
        Split(shown.Out.substr(0, shown.Out.find('\n')), '\t'),
        (std::vector<std::string>{"file", "openness", "soc", "uoc", "covered", "daylength_" + day,
                                  "penetration_" + day, "unknown_" + day}));
    EXPECT_EQ((std::vector<std::string>{cell("file"), cell("openness"), cell("soc"), cell("uoc"),
                                        cell("covered"), cell("daylength"), cell("penetration"),
                                        cell("unknown")}),
              one);

    const std::vector<std::string> six = test::FirstRowFields(precise.Out);
    ASSERT_EQ(six.size(), 8u);
    EXPECT_EQ(six[1], FormatFixed(win.OpennessResult().MeanOpenness * 100, 6, '.'));
    EXPECT_EQ(six[2], FormatFixed(win.OpennessResult().SiteFactorSOC * 100, 6, '.'));
    EXPECT_EQ(six[3], FormatFixed(win.OpennessResult().SiteFactorUOC * 100, 6, '.'));
    EXPECT_EQ(six[4], FormatFixed(win.OpennessResult().Covered * 100, 6, '.'));

    EXPECT_TRUE(ReadFile(ToolFiles.File("site.zvl")) == ReadFile(WindowFiles.File("site.zvl")));
    EXPECT_TRUE(ReadFile(ToolFiles.File("site.sun")) == ReadFile(WindowFiles.File("site.sun")));
    // Only looked at, the mask is not written again.
    ASSERT_TRUE(Form->close());
    EXPECT_EQ(ReadFile(Photos.File("zvl.mask")), mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskWindowEquality,
    testing::Values(TMaskCase{"a sector and a polygon, no settings line", "",
                              "sector 150 210 30 90\tpolygon 250 150 320 150 330 330 240 330"},
                    TMaskCase{"a circle at the stored line's reduction 72",
                              "0.500\t1.000\t1.000\t1.000\t400\t350\t260\t90.000\t72\t0\t160.00",
                              "circle 420 300 60\tsector -30 30 0 45"}));

} // namespace
} // namespace zv::batch::test
