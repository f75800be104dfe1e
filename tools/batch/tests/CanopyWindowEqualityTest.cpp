// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "app/CanopyDialog.h"
#include "app/Zenvale2Main.h"
#include "canopy/CanopyReport.h"
#include "platform/Format.h"
#include "tools/batch/tests/WindowEqualityFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <sstream>

namespace zv::batch::test {
namespace {

using TAccess = zv::test::TMainFormTestAccess;

// Each case states one choice twice, as Choice for the dialog and as Options for the tool. The two
// must be kept in step by hand, or the test compares different analyses.
struct TCanopyCase {
    const char* Why;
    const char* Line; // settings line after the photograph's name
    // The window's handler for the automatic threshold; the test also derives the tool's name for
    // the method from it.
    void (TAccess::*Method)() const;
    bool Gamma;
    TCanopyChoice Choice;
    std::vector<std::string> Options; // the same choice for the tool
};

void PrintTo(const TCanopyCase& c, std::ostream* os) {
    *os << c.Why;
}

// The canopy columns of the photograph's line of a table: after file,
// openness, soc and uoc.
std::vector<std::string> CanopyFields(const std::string& table) {
    // A row without canopy columns gives an empty list, which fails the comparison in the test
    // instead of reading past the end.
    const std::vector<std::string> fields = test::FirstRowFields(table);
    return fields.size() > 4 ? std::vector<std::string>(fields.begin() + 4, fields.end())
                             : std::vector<std::string>();
}

// Builds the dialog's side of a case. The custom variable is set to radians whatever the lens, so
// a custom lens must be given to the tool with rad, as the last case does.
TCanopyChoice Choice(bool lai2000, double start, double end, int count, int segments,
                     std::string lens, std::vector<double> coefficients = {}) {
    TCanopyChoice c;
    c.Lai2000 = lai2000;
    c.RingStart = start;
    c.RingEnd = end;
    c.RingCount = count;
    c.Segments = segments;
    c.Lens = std::move(lens);
    c.CustomVariable = TLensVariable::Radians;
    c.CustomCoefficients = std::move(coefficients);
    return c;
}

class CanopyWindowEquality : public TWindowEqualityTest<TCanopyCase> {};

// A user who loads the photograph, resumes its settings, picks the same
// automatic threshold and opens Canopy structure... with the same zones and
// lens sees the tool's figures and saves its ring table, byte for byte.
TEST_P(CanopyWindowEquality, DialogShowsTheToolsFiguresAndSavesItsRingTable) {
    const TCanopyCase& c = GetParam();
    const std::string photo = Photos.File("site.jpg");
    WriteTestJpeg(photo, 11);
    // The settings line is stored beside the photograph under its name. The tool gets no options
    // for the web or the weights, so it depends on this line just as the window does when it
    // resumes.
    WriteFile(Photos.File("zvl.ini"), std::string("site.jpg\t") + c.Line + "\r\n");

    // Whatever is neither of the first two counts as minimum, so a case with a further method
    // needs its own branch here.
    const char* method = c.Method == &TAccess::AutoOtsuClick      ? "otsu"
                         : c.Method == &TAccess::AutoIsoDataClick ? "isodata"
                                                                  : "minimum";
    std::vector<std::string> args = {photo,      "--threshold",     method,
                                     "--canopy", "--gap-fractions", ToolFiles.Path()};
    if (c.Gamma)
        args.insert(args.end(), {"--gamma", "2.2"});
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TToolRun shown = RunTool(args);
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    // The second run differs only in its decimals. Its figures are compared with the window's
    // unrounded result, where a difference too small for the table on screen would show.
    args.insert(args.end(), {"--decimals", "6"});
    const TToolRun precise = RunTool(args);
    ASSERT_EQ(precise.Status, 0) << precise.Err;

    TAccess win = Win();
    // The answer is queued before the button is clicked, because the file dialog takes it during
    // the click.
    Dialogs.OpenAnswers.push_back(photo);
    win.OpenFileBtnClick();
    // The settings are resumed before gamma and the threshold method are chosen, so that the
    // automatic threshold is found on the resumed settings and is not replaced by the stored one.
    win.ResumeSetBtnClick();
    win.Gamma1()->setChecked(c.Gamma);
    (win.*c.Method)();
    win.CanopyStructure1()->trigger();
    ASSERT_TRUE(win.Canopy() && win.Canopy()->isVisible());
    win.Canopy()->SetChoice(c.Choice);
    // The handler is called directly after the choice is set, and the pending events are then
    // processed, before the table is read or saved.
    win.CanopyChoiceChanged();
    QCoreApplication::processEvents();
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.gf.tsv"));
    const auto canopy = TAccess::Controls(*win.Canopy());
    canopy.SaveBtn->click();
    // The window reports trouble through dialogs, which the fixture records; any message or box
    // here means the steps above did not go through.
    ASSERT_TRUE(Dialogs.Errors.empty()) << Dialogs.Errors.front();
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes.front().Text;

    std::vector<std::string> cells;
    const QTableWidget* table = canopy.EstimatesTable;
    for (int i = 0; i < table->columnCount(); ++i)
        cells.push_back(table->item(0, i)->text().toStdString());
    EXPECT_EQ(CanopyFields(shown.Out), cells);
    // The threshold and the eight figures from le to x make nine; the LAI-2000 choice adds two
    // more.
    ASSERT_EQ(cells.size(), c.Choice.Lai2000 ? 11u : 9u);
    ASSERT_TRUE(win.CanopyResult());
    EXPECT_EQ(CanopyFields(precise.Out),
              CanopyColumnValues(*win.CanopyResult(), win.BWInfo()->GetThreshold(), 6, '.'));
    const std::string tsv = ReadFile(ToolFiles.File("site.gf.tsv"));
    // Two empty texts would be equal, so the tool's table must first be shown to hold something.
    EXPECT_FALSE(tsv.empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(tsv == ReadFile(WindowFiles.File("site.gf.tsv")));
}

// The first case gives the tool no options, so its defaults must be the rings, segments and lens
// of the choice. In the second, 75 degrees in five rings makes each 15 wide. The third gives no
// --rings, because the tool refuses that option together with --lai2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanopyWindowEquality,
    testing::Values(TCanopyCase{"Otsu, the common rings, the web's projection",
                                "0.500\t1.000\t1.000\t1.000\t600\t500\t420\t0.000\t50\t0\t180.00",
                                &TAccess::AutoOtsuClick,
                                false,
                                Choice(false, 0, 70, 7, 8, ""),
                                {}},
                    TCanopyCase{
                        "IsoData on blue with gamma, FC-E8, five rings to 75 at 100 %",
                        "0.500\t0.000\t0.000\t1.000\t600\t500\t450\t30.000\t100\t1\t180.00",
                        &TAccess::AutoIsoDataClick,
                        true,
                        Choice(false, 0, 75, 5, 8, "FC-E8"),
                        {"--rings", "0", "75", "5", "--segments", "8", "--canopy-lens", "fc-e8"}},
                    TCanopyCase{"Minimum, LAI-2000 rings, a custom radian lens at 72 %",
                                "0.500\t1.000\t0.900\t1.000\t400\t350\t300\t-15.000\t72\t2\t170.00",
                                &TAccess::AutoMinimumClick,
                                false,
                                Choice(true, 0, 70, 7, 4, kCustomLens, {0.6427, 0.0346, -0.024491}),
                                {"--lai2000", "--segments", "4", "--canopy-lens-poly", "rad",
                                 "0.6427", "0.0346", "-0.024491"}}));

} // namespace
} // namespace zv::batch::test
