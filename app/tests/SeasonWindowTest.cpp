// SPDX-License-Identifier: MIT
#include "app/tests/WindowFixture.h"

#include "app/SeasonDialog.h"
#include "model/SkySeason.h"
#include "platform/Format.h"
#include "season/SeasonTable.h"
#include "web/uGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

namespace zv::test {
namespace {

// Position of the picture within the window: a picture point x, y is found on the painted screen
// at kLeft + x, kTop + y.
constexpr int kLeft = TMainForm::kImageLeft;
constexpr int kTop = TMainForm::kImageTop;

// Sky right of column 700 and in a band at the top: some sun minutes see it.
QRgb Gaps(int x, int y) {
    return x > 700 || y < 150 ? qRgb(230, 230, 230) : qRgb(30, 30, 30);
}

// The tests compare two sources: Shown() reads the figures off the dialog's table, Core() computes
// them afresh from the window's sky. Core() needs a loaded photograph.
class SeasonWindow : public TWindowTest {
protected:
    TSeasonDialog* Open() {
        Win().SeasonLight1()->trigger();
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can't be used in a function
        // that returns a value.
        EXPECT_TRUE(Win().Season() && Win().Season()->isVisible());
        QCoreApplication::processEvents();
        return Win().Season();
    }
    static TMainFormTestAccess::TSeasonControls Controls(const TSeasonDialog* dialog) {
        return TMainFormTestAccess::Controls(*dialog);
    }
    // The dialog's figures without their units.
    std::vector<std::string> Shown() const {
        std::vector<std::string> values;
        const QTableWidget* table = Controls(Win().Season()).FiguresTable;
        for (int r = 0; r < table->rowCount(); ++r) {
            // An empty cell becomes an empty string, so the index in the result stays the table's
            // row.
            const QString text = table->item(r, 0) ? table->item(r, 0)->text() : QString();
            values.push_back(text.section(QLatin1Char(' '), 0, 0).toStdString());
        }
        return values;
    }
    // What the core computes for the window's photograph, web and exposure now.
    TSeasonResult Core(const TSeasonSettings& settings) {
        // The window's own sky and not a copy, so a web or exposure changed by the test is
        // included. ComputeSeasonLight needs both the evaluated openness and the prepared sun,
        // which come first.
        TSky& sky = Win().SkyRef();
        TOpennessResult openness;
        sky.Evaluate(openness);
        TSeasonSun sun;
        sun.Prepare(settings);
        TSeasonResult result;
        ComputeSeasonLight(sky, sun, settings, openness, result);
        return result;
    }
    // Counts pure magenta, the colour of the sun paths, in a 600 by 400 part of the picture. The
    // test photograph is white, and with the dialog closed the count must be 0.
    int PathPixels() {
        const QImage screen = Paint();
        int n = 0;
        for (int y = kTop; y < kTop + 400; ++y)
            for (int x = kLeft; x < kLeft + 600; ++x)
                n += screen.pixel(x, y) == qRgb(255, 0, 255);
        return n;
    }
};

TEST_F(SeasonWindow, ShowsTheCoresFiguresAndFollowsTheExposure) {
    Load(WritePhoto("gaps.bmp", Gaps));
    Type(Win().LatitudeEdit(), "47.25");
    TSeasonDialog* dialog = Open();
    EXPECT_EQ(Controls(dialog).LatitudeEdit->text().toStdString(), "47.25");
    // A copy that doesn't follow the dialog. When the test changes the units there, it has to make
    // the same change in s by hand.
    TSeasonSettings s = dialog->Settings();
    EXPECT_EQ(s.Latitude, 47.25);
    const std::vector<std::string> first = Shown();
    EXPECT_EQ(first, SeasonColumnValues(Core(s).Period, std::nullopt, '.'));
    // Shown() drops the units, so one row is checked with its full text.
    EXPECT_EQ(Controls(dialog).FiguresTable->item(3, 0)->text().toStdString(),
              first[3] + " mol m\u207b\u00b2 d\u207b\u00b9");

    // A darker exposure closes the gaps' edges: new figures, the core's again.
    MoveBar(Win().ThresholdBar(), 990);
    // The figures are brought up to date in the event loop, so events must run before the table is
    // read.
    QCoreApplication::processEvents();
    // Makes sure the exposure really altered the figures; the comparison after it would otherwise
    // say little.
    EXPECT_NE(Shown(), first);
    EXPECT_EQ(Shown(), SeasonColumnValues(Core(s).Period, std::nullopt, '.'));

    // A setting of the dialog, and one it cannot compute with.
    Controls(dialog).UnitsBox->setCurrentIndex(1);
    QCoreApplication::processEvents();
    s.Units = TSeasonUnits::MJ;
    EXPECT_EQ(Shown(), SeasonColumnValues(Core(s).Period, std::nullopt, '.'));
    Controls(dialog).KtEdit->setText(QStringLiteral("1.5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Controls(dialog).StatusLabel->text().toStdString(),
              "Kt: must be above 0 and at most 1.");
    EXPECT_FALSE(Controls(dialog).CopyBtn->isEnabled());
    // A value out of range is reported in the dialog's status line and opens no error box.
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// A general number format with one significant digit would turn 10 into 1e+01.
TEST_F(SeasonWindow, AWholeLatitudeReadsWithoutAnExponent) {
    Load(WritePhoto("gaps.bmp", Gaps));
    Type(Win().LatitudeEdit(), "10");
    EXPECT_EQ(Controls(Open()).LatitudeEdit->text().toStdString(), "10");
}

TEST_F(SeasonWindow, CopySaveAndRememberedSettings) {
    Load(WritePhoto("gaps.bmp", Gaps));
    TSeasonDialog* dialog = Open();
    TSeasonSettings s = dialog->Settings();
    s.Start = {6, 1};
    s.End = {6, 30};
    s.Kt = 0.63;
    s.BeamFromKt = true;
    s.Sky = TSeasonSky::SOC;
    dialog->SetSettings(s);
    // Called by hand after SetSettings, with the events run next, so that Copy and Save below work
    // on the new settings.
    Win().SeasonChanged();
    QCoreApplication::processEvents();
    // Uses the settings read back from the dialog and not s, so it computes with what the dialog's
    // fields really hold.
    const TSeasonResult core = Core(dialog->Settings());
    Controls(dialog).CopyBtn->click();
    EXPECT_EQ(Dialogs.Clipboard, SeasonBlock(core.Period, '.'));
    // Must be queued before the click, as the file dialog asks for its answer during it.
    Dialogs.SaveAnswers.push_back(Path("june.tsv"));
    Controls(dialog).SaveBtn->click();
    ASSERT_TRUE(Dialogs.Errors.empty()) << Dialogs.Errors.front();
    std::string expected;
    for (const std::string& line : SeasonDayLines(core, std::nullopt))
        expected += line + "\n";
    EXPECT_EQ(ReadFile(Path("june.tsv")), expected);

    // A new window opens the dialog with them again, the latitude from its
    // sun panel.
    Form = std::make_unique<TMainForm>(Dialogs);
    // The old window is gone by now, and dialog was obtained from it. From here on the dialog is
    // fetched through Open() or Win().Season().
    Form->show();
    // Set before Open(), since the dialog takes its latitude from this field when it opens.
    Win().LatitudeEdit()->setText(QStringLiteral("-33.5"));
    const TSeasonSettings again = Open()->Settings();
    EXPECT_EQ(again.Latitude, -33.5);
    EXPECT_EQ(again.Start, (TSeasonDate{6, 1}));
    EXPECT_EQ(again.End, (TSeasonDate{6, 30}));
    EXPECT_EQ(again.Kt, 0.63);
    EXPECT_TRUE(again.BeamFromKt);
    EXPECT_EQ(again.Sky, TSeasonSky::SOC);
    EXPECT_EQ(Controls(Win().Season()).StatusLabel->text().toStdString(),
              "No photograph is loaded.");
}

TEST_F(SeasonWindow, PathsShowWhileOpenAndMoveWithTheWeb) {
    Load(WriteWhitePhoto("white.bmp"));
    EXPECT_EQ(PathPixels(), 0);
    TSeasonDialog* dialog = Open();
    const int open = PathPixels();
    // A lower bound is enough: the exact number depends on how the lines are drawn.
    EXPECT_GT(open, 500);
    // Moving the web moves them: drawn where the web puts them now.
    TGridLoc loc = GridLoc();
    loc.CenterX -= 40;
    Win().SkyRef().SetGridLoc(loc);
    const QImage moved = Paint();
    TSeasonSun sun;
    sun.Prepare(dialog->Settings());
    // SeasonPathDays gives indices into Days() for the days whose paths are drawn. The second one
    // is taken as a sample.
    const TSeasonDay& day = sun.Days()[SeasonPathDays(sun)[1]];
    int32_t x = 0;
    int32_t y = 0;
    // Projects the sun's direction in the middle of that day's minutes through the moved web. The
    // pixel there must be magenta in the picture painted after the move, which a path left at the
    // old place would miss.
    Win().SkyRef().GridRef().DirectionToPoint(sun.DirectionsOf(day)[day.MinuteCount / 2], x, y);
    EXPECT_EQ(moved.pixel(kLeft + x, kTop + y), qRgb(255, 0, 255));
    dialog->close();
    EXPECT_EQ(PathPixels(), 0);
}

} // namespace
} // namespace zv::test
