// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "app/ClientArea.h"
#include "app/Zenvale2Main.h"
#include "platform/Format.h"
#include "sun/uSunInfo.h"
#include "tools/batch/tests/WindowEqualityFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace zv::batch::test {
namespace {

// Checks that the batch tool and the main window agree on one photograph. For each settings line
// the test writes the photograph, runs the tool twice, then drives the window's button handlers
// through the same steps with the dialogs' answers queued beforehand. It compares the printed
// figures with the labels and with the unrounded results, then the saved files, and last the
// overlay with a grab of the window. Tool and window write into separate folders, so neither
// overwrites what the other is compared with.
struct TWindowCase {
    const char* Why;
    const char* Line; // settings line after the photograph's name; "" for none
};

// GoogleTest finds this by argument-dependent lookup and names a case by its Why instead of
// dumping its bytes.
void PrintTo(const TWindowCase& c, std::ostream* os) {
    *os << c.Why;
}

// Drops leading spaces only, so "  612 min" becomes "612 min"; text of spaces alone becomes empty,
// as erase then gets npos.
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

class WindowEquality : public TWindowEqualityTest<TWindowCase> {};

// What a user gets by starting the program, loading the photograph, Resume
// setting, switching to black/white, Eval, drawing a sun day and saving both
// files is what the tool gives, digit for digit and byte for byte.
TEST_P(WindowEquality, ToolGivesTheWindowsNumbersAndFiles) {
    const std::string photo = Photos.File("site.jpg");
    WriteTestJpeg(photo, 11);
    if (*GetParam().Line)
        WriteFile(Photos.File("zvl.ini"), std::string("site.jpg\t") + GetParam().Line + "\r\n");

    const std::vector<std::string> sun = {"--sun", "35.5", "9", "20"};
    std::vector<std::string> args = {photo,           "--zvl",          ToolFiles.Path(),
                                     "--sun-file",    ToolFiles.Path(), "--overlay",
                                     ToolFiles.Path()};
    args.insert(args.end(), sun.begin(), sun.end());
    // The first run keeps the default decimals, to match the labels' text; the second adds six
    // decimals, to match the results behind the labels. Both get the same folders, so the files
    // compared below are those left after the second run.
    const TToolRun shown = RunTool(args);
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    args.insert(args.end(), {"--decimals", "6"});
    const TToolRun precise = RunTool(args);
    ASSERT_EQ(precise.Status, 0) << precise.Err;

    const zv::test::TMainFormTestAccess win = Win();
    // Each answer is queued before its click, because the handler asks for the file name while it
    // runs.
    Dialogs.OpenAnswers.push_back(photo);
    win.OpenFileBtnClick();
    win.ResumeSetBtnClick();
    win.BWCOToggleBtnClick();
    // The button toggles, so this makes sure that the view ended on black/white before the
    // evaluation.
    ASSERT_TRUE(win.ShowingBW());
    win.CalcOpnBtnClick();
    // The same latitude, month and day as in sun above; change both together.
    win.LatitudeEdit()->setText("35.5");
    win.MoEdit()->setText("9");
    win.DayEdit()->setText("20");
    win.DrawSunBtnClick();
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.zvl"));
    win.MakeOpnFileBtnClick();
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.sun"));
    win.SaveSunBtnClick();
    // The message is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(Dialogs.Errors.empty()) << Dialogs.Errors.front();

    const auto label = [](const QLabel* l) { return l->text().toStdString(); };
    const std::vector<std::string> one = test::FirstRowFields(shown.Out);
    // An ASSERT, since the lines below index up to field 5.
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one[0], "site.jpg");
    // The tool prints bare numbers and the label carries the unit: a field 12.3 has to meet the
    // label "12.3%".
    EXPECT_EQ(one[1] + "%", label(win.MeanOpnLabel()));
    EXPECT_EQ(one[2] + "%", label(win.SiteFctSOCLabel()));
    EXPECT_EQ(one[3] + "%", label(win.SiteFctUOCLabel()));
    EXPECT_EQ(one[4] + " min", Trimmed(label(win.DayLenLabel())));
    EXPECT_EQ(one[5] + " min", Trimmed(label(win.SunPenetLabel())));

    const std::vector<std::string> six = test::FirstRowFields(precise.Out);
    ASSERT_EQ(six.size(), 6u);
    // The results are fractions and the table holds percentages: 0.5 is compared as "50.000000".
    EXPECT_EQ(six[1], FormatFixed(win.OpennessResult().MeanOpenness * 100, 6, '.'));
    EXPECT_EQ(six[2], FormatFixed(win.OpennessResult().SiteFactorSOC * 100, 6, '.'));
    EXPECT_EQ(six[3], FormatFixed(win.OpennessResult().SiteFactorUOC * 100, 6, '.'));

    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(ReadFile(ToolFiles.File("site.zvl")) == ReadFile(WindowFiles.File("site.zvl")));
    EXPECT_TRUE(ReadFile(ToolFiles.File("site.sun")) == ReadFile(WindowFiles.File("site.sun")));

    // The overlay is the black/white view with the full web and the track.
    win.SetLensType(win.LensType()); // shows the full web, as any resumed lens type does
    // Both images are brought to one pixel format, so that the comparison is of colours alone.
    const QImage screen = win.ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage overlay = QImage(QString::fromStdString(ToolFiles.File("site.png")))
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(overlay.isNull());
    // Compared where the window shows it: a large image scrolls in the image area.
    const QRect area = static_cast<TClientArea*>(win.ClientArea())->ImageArea();
    const int width = std::min(overlay.width(), area.width());
    const int height = std::min(overlay.height(), area.height());
    // Without a least size, a tiny or empty crop could match and prove nothing.
    ASSERT_GE(width, 400);
    ASSERT_GE(height, 400);
    // Pixel (0, 0) of the overlay lies at (kImageLeft, kImageTop) in the grab.
    EXPECT_TRUE(screen.copy(TMainForm::kImageLeft, TMainForm::kImageTop, width, height) ==
                overlay.copy(0, 0, width, height));
}

// The field counts include the photograph's name: eleven values after it make twelve fields, nine
// make ten.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEquality,
    testing::Values(TWindowCase{"no settings line", ""},
                    TWindowCase{"twelve fields",
                                "0.620\t1.000\t0.900\t1.000\t310\t260\t190\t30.000\t50\t1\t170.00"},
                    TWindowCase{"ten fields, red weight off the bar's steps",
                                "0.450\t0.030\t1.000\t1.000\t290\t240\t180\t-15.500\t50"},
                    TWindowCase{"reduction 52 keeps the bar",
                                "0.500\t1.000\t1.000\t1.000\t320\t270\t200\t0.000\t52\t2\t180.00"},
                    TWindowCase{"reduction 72 moves the bar",
                                "0.500\t1.000\t1.000\t1.000\t400\t350\t260\t90.000\t72\t0\t160.00"},
                    TWindowCase{
                        "threshold inside a bar step",
                        "0.5004\t1.000\t1.000\t1.000\t300\t250\t200\t45.000\t50\t7\t180.00"}));

} // namespace
} // namespace zv::batch::test
