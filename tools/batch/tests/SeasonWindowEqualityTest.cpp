// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "app/SeasonDialog.h"
#include "app/Zenvale2Main.h"
#include "platform/Format.h"
#include "tools/batch/tests/WindowEqualityFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace zv::batch::test {
namespace {

// Line is read by both the tool and the window. Settings goes to the dialog and Options to the
// tool; these two must describe the same season, or the test compares two different calculations.
struct TSeasonCase {
    const char* Why;
    const char* Line; // settings line after the photograph's name
    TSeasonSettings Settings;
    std::vector<std::string> Options; // the same settings for the tool
    const char* Mask = nullptr;       // zvl.mask line after the name; outside pixels unknown
};

void PrintTo(const TSeasonCase& c, std::ostream* os) {
    *os << c.Why;
}

// change is a plain function pointer, so a lambda passed here cannot capture. Fields it does not
// set keep their defaults, which must then equal the tool's.
TSeasonSettings Settings(double latitude, TSeasonDate start, TSeasonDate end,
                         void (*change)(TSeasonSettings&) = nullptr) {
    TSeasonSettings s;
    s.Latitude = latitude;
    s.Start = start;
    s.End = end;
    if (change)
        change(s);
    return s;
}

using TAccess = zv::test::TMainFormTestAccess;

class SeasonWindowEquality : public TWindowEqualityTest<TSeasonCase> {};

// A user who loads the photograph, resumes its settings and opens Season
// light... with the same settings sees the tool's figures and saves its day
// table, byte for byte; under a mask, the sun's minutes on unknown pixels
// and the share of the beam too.
TEST_P(SeasonWindowEquality, DialogShowsTheToolsFiguresAndSavesItsDays) {
    const TSeasonCase& c = GetParam();
    const std::string photo = Photos.File("site.jpg");
    WriteTestJpeg(photo, 11);
    WriteFile(Photos.File("zvl.ini"), std::string("site.jpg\t") + c.Line + "\r\n");
    if (c.Mask)
        WriteFile(Photos.File("zvl.mask"), std::string("site.jpg\t") + c.Mask + "\r\n");
    // The tool and the window save the day table under the same name, so each gets a folder of its
    // own and neither replaces the other's file.
    std::vector<std::string> args = {photo, "--season-file", ToolFiles.Path()};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    if (c.Mask)
        args.insert(args.end(), {"--outside", "unknown"});
    const TToolRun run = RunTool(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> fields = test::FirstRowFields(run.Out);
    // file, openness, soc, uoc, [covered], the season's 12, [unknown minutes, covered]
    ASSERT_EQ(fields.size(), c.Mask ? 19u : 16u) << run.Out;
    std::string beamCovered;
    // A masked row has 19 fields. Taking the beam's covered share off the end and the hemisphere's
    // out of index 4 leaves 17: the usual 4, the season's 12 and the unknown minutes, in the order
    // of the dialog's table.
    if (c.Mask) {
        beamCovered = fields.back();
        fields.pop_back();
        fields.erase(fields.begin() + 4); // the hemisphere's covered share
    }

    TAccess win = Win();
    // Answers are queued before the click that asks for them: the photograph's path here, the day
    // table's path before the save button below.
    Dialogs.OpenAnswers.push_back(photo);
    win.OpenFileBtnClick();
    // The window's counterpart of --outside unknown.
    if (c.Mask)
        win.OutsideUnknown1()->trigger();
    win.ResumeSetBtnClick();
    win.SeasonLight1()->trigger();
    ASSERT_TRUE(win.Season() && win.Season()->isVisible());
    win.Season()->SetSettings(c.Settings);
    win.SeasonChanged();
    // Lets work queued by the change run before the figures are read.
    QCoreApplication::processEvents();
    const auto season = TAccess::Controls(*win.Season());
    Dialogs.SaveAnswers.push_back(WindowFiles.File("site.season.tsv"));
    season.SaveBtn->click();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Dialogs.Errors.empty()) << Dialogs.Errors.front();
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes.front().Text;

    std::vector<std::string> shown;
    const QTableWidget* table = season.FiguresTable;
    // Each cell is cut at its first space, which drops a unit: 12.34 MJ would give 12.34. A text
    // without a space stays whole.
    for (int r = 0; r < table->rowCount(); ++r)
        shown.push_back(table->item(r, 0)->text().section(QLatin1Char(' '), 0, 0).toStdString());
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 4, fields.end()), shown);
    const std::string status = season.StatusLabel->text().toStdString();
    if (c.Mask) {
        // The mask keeps the sun off the photograph for part of the period.
        EXPECT_NE(shown.back(), "0");
        // The share is compared as text, so the dialog has to round it as the tool does.
        EXPECT_EQ(status, "Direct light rests on " + beamCovered + "% of the beam.");
    } else {
        EXPECT_EQ(status, "");
    }
    season.CopyBtn->click();
    // Both sides are yes or no: the column is there exactly when the case has a mask. Here it ends
    // the header line, while in the day table below a tab follows it.
    EXPECT_EQ(Dialogs.Clipboard.find("\tpenetration_minutes\tunknown_minutes\r\n") !=
                  std::string::npos,
              c.Mask != nullptr);
    // What follows the last tab is the copied row's last field with its line end; it must be the
    // table's last figure.
    EXPECT_EQ(Dialogs.Clipboard.substr(Dialogs.Clipboard.rfind('\t') + 1), shown.back() + "\r\n");
    const std::string days = ReadFile(ToolFiles.File("site.season.tsv"));
    EXPECT_EQ(days.find("\tunknown_minutes\t") != std::string::npos, c.Mask != nullptr);
    // Compared inside EXPECT_TRUE, so a difference is reported as false without printing both
    // tables.
    EXPECT_TRUE(days == ReadFile(WindowFiles.File("site.season.tsv")));
}

// The first and third cases differ only in the mask. The second ends in an earlier month than it
// starts, so its season runs over 31 December.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonWindowEquality,
    testing::Values(TSeasonCase{"The growing season at 45 N with the defaults",
                                "0.500\t1.000\t1.000\t1.000\t600\t500\t420\t0.000\t50\t0\t180.00",
                                Settings(45.0, {5, 1}, {10, 31}),
                                {"--season", "45", "05-01", "10-31"}},
                    TSeasonCase{"Southern summer over the year's end, Spitters, SOC, MJ, at 100 %",
                                "0.450\t1.000\t0.900\t1.000\t600\t500\t450\t30.000\t100\t1\t180.00",
                                Settings(-33.9, {11, 1}, {3, 31},
                                         [](TSeasonSettings& s) {
                                             // Each of these values has its option in the list
                                             // below and must change with it; BeamFromKt is the
                                             // counterpart of --beam-fraction spitters.
                                             s.Kt = 0.63;
                                             s.BeamFromKt = true;
                                             s.SpectralFraction = 0.42;
                                             s.Transmissivity = 0.7;
                                             s.Elevation = 1200.0;
                                             s.Sky = TSeasonSky::SOC;
                                             s.Units = TSeasonUnits::MJ;
                                             s.SolarConstant = 1361.0;
                                         }),
                                {"--season",
                                 "-33.9",
                                 "11-01",
                                 "03-31",
                                 "--kt",
                                 "0.63",
                                 "--beam-fraction",
                                 "spitters",
                                 "--spectral-fraction",
                                 "0.42",
                                 "--transmissivity",
                                 "0.7",
                                 "--elevation",
                                 "1200",
                                 "--sky",
                                 "soc",
                                 "--units",
                                 "mj",
                                 "--solar-constant",
                                 "1361"}},
                    TSeasonCase{"The growing season at 45 N through a sector and a tripod leg",
                                "0.500\t1.000\t1.000\t1.000\t600\t500\t420\t0.000\t50\t0\t180.00",
                                Settings(45.0, {5, 1}, {10, 31}),
                                {"--season", "45", "05-01", "10-31"},
                                "sector -40 40 20 70\tpolygon 280 200 320 200 330 400 270 400"}));

} // namespace
} // namespace zv::batch::test
