// SPDX-License-Identifier: MIT
#include "app/tests/WindowFixture.h"

#include "app/CanopyDialog.h"
#include "canopy/CanopyAnalysis.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Format.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <numbers>

namespace zv::test {
namespace {

constexpr int kLeft = TMainForm::kImageLeft;
constexpr double kPi = std::numbers::pi;
constexpr int kTop = TMainForm::kImageTop;

// Canopy grey 40 left of column 400, sky grey 200 right of it: with all
// weights 1 the black/white rule's sums are 120 and 600.
QRgb HalfSky(int x, int) {
    return x < 400 ? qRgb(40, 40, 40) : qRgb(200, 200, 200);
}

std::vector<std::string> Cells(const QTableWidget* table, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells.push_back(table->item(row, c) ? table->item(row, c)->text().toStdString() : "");
    return cells;
}

std::vector<std::string> Header(const QTableWidget* table) {
    std::vector<std::string> names;
    for (int c = 0; c < table->columnCount(); ++c)
        names.push_back(table->horizontalHeaderItem(c)->text().toStdString());
    return names;
}

class CanopyWindow : public TWindowTest {
protected:
    // Opens a menu of the menu bar or a submenu and clicks the item.
    void Choose(QMenu* menu, QAction* item) {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    void OpenAnalysis() {
        QMenuBar* bar = Form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(Win().AnalysisMenu()->menuAction()).center());
    }
    // Through the access keys: a click on a submenu's item waits for a hover.
    void AutoThreshold(Qt::Key method) {
        OpenAnalysis();
        ASSERT_TRUE(Win().AnalysisMenu()->isVisible());
        QTest::keyClick(Win().AnalysisMenu(), Qt::Key_U);
        ASSERT_TRUE(Win().AutoThresholdMenu()->isVisible());
        QTest::keyClick(Win().AutoThresholdMenu(), method);
    }
    TCanopyDialog* OpenCanopy() {
        OpenAnalysis();
        Choose(Win().AnalysisMenu(), Win().CanopyStructure1());
        EXPECT_TRUE(Win().Canopy() && Win().Canopy()->isVisible());
        return Win().Canopy();
    }
    static TMainFormTestAccess::TCanopyControls Controls(const TCanopyDialog* dialog) {
        return TMainFormTestAccess::Controls(*dialog);
    }
    // What the core measures for the window's web and black/white image now.
    TCanopyResult CoreFigures(const TCanopyChoice& choice) {
        return AnalyseCanopy(Win().SkyRef().GridRef(), Win().SkyRef().PhotographRef().BWImageRef(),
                             choice.Zones(), choice.LensFunction());
    }
    std::vector<std::string> CoreValues(const TCanopyChoice& choice) {
        return CanopyColumnValues(CoreFigures(choice), Win().BWInfo()->GetThreshold(), std::nullopt,
                                  '.');
    }
};

// At 100 % the photograph has exactly the two sums 120 and 600 inside the
// web: Otsu's classes split at the lower one, IsoData at their mean.
TEST_F(CanopyWindow, AutoThresholdMovesTheBarToTheMethodsLevel) {
    Load(WritePhoto("half.bmp", HalfSky));
    Win().ReductionScrollBar()->setValue(20);
    Dialogs.WebAnswers.push_back(TGridLoc{400, 400, 300, 0.0});
    OpenAnalysis();
    Choose(Win().AnalysisMenu(), Win().WebNumbers1());
    ASSERT_EQ(GridLoc().CenterX, 400);
    const std::pair<Qt::Key, int> cases[] = {{Qt::Key_O, 120}, {Qt::Key_I, 360}};
    for (const auto& [method, level] : cases) {
        SCOPED_TRACE(level);
        MoveBar(Win().ThresholdBar(), 900);
        AutoThreshold(method);
        ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes.front().Text;
        const int expected = ThresholdBarPosition(*Win().BWInfo(), level);
        EXPECT_EQ(Win().ThresholdBar()->value(), expected);
        EXPECT_EQ(Win().BWInfo()->GetThreshold(), expected / 1000.0);
        EXPECT_EQ(Text(Win().ThresholdValLabel()), Format("%.3f", expected / 1000.0));
        // The black/white view follows: the left part canopy, the right part sky.
        Click(Win().BWCOToggleBtn());
        const QImage screen = Paint();
        EXPECT_EQ(screen.pixel(kLeft + 300, kTop + 300), qRgb(0, 0, 0));
        EXPECT_EQ(screen.pixel(kLeft + 500, kTop + 300), qRgb(255, 255, 255));
        Click(Win().BWCOToggleBtn());
    }
    // The settings line written on closing holds the threshold used.
    const std::string threshold = Format("%.3f", Win().BWInfo()->GetThreshold());
    Form->close();
    EXPECT_EQ(ReadFile(Path("zvl.ini")).rfind("half.bmp\t" + threshold + "\t", 0), 0u);
}

TEST_F(CanopyWindow, AutoThresholdThatFindsNoneSaysWhyAndLeavesTheBar) {
    // A single level has no threshold; gamma with three weights is refused.
    Load(WriteWhitePhoto("white.bmp"));
    MoveBar(Win().ThresholdBar(), 700);
    AutoThreshold(Qt::Key_O);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Auto threshold");
    EXPECT_EQ(Dialogs.Boxes[0].Text.rfind("Otsu: ", 0), 0u) << Dialogs.Boxes[0].Text;

    Load(WritePhoto("half.bmp", HalfSky));
    Win().Gamma1()->setChecked(true);
    AutoThreshold(Qt::Key_M);
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Caption, "Auto threshold");
    EXPECT_EQ(Win().ThresholdBar()->value(), 700);
    EXPECT_EQ(Text(Win().ThresholdValLabel()), "0.700");
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// The dialog measures the current web, exposure and reduction once the
// event loop has served the change, and not while it is hidden.
TEST_F(CanopyWindow, DialogFollowsTheWebTheExposureAndTheReduction) {
    Load(WritePhoto("half.bmp", HalfSky));
    Paint();
    TCanopyDialog* dialog = OpenCanopy();
    ASSERT_TRUE(dialog);
    const TCanopyChoice choice = dialog->Choice();
    EXPECT_EQ(choice, TCanopyChoice()); // 0-70 in 7 rings, 8 segments, the web's projection
    const std::vector<std::string> names = {"threshold", "le",   "l",   "lx", "lxg1",
                                            "lxg2",      "difn", "mta", "x"};
    EXPECT_EQ(Header(Controls(dialog).EstimatesTable), names);
    const std::vector<std::string> centred = Cells(Controls(dialog).EstimatesTable, 0);
    EXPECT_EQ(centred, CoreValues(choice));
    EXPECT_EQ(Controls(dialog).RingTable->rowCount(), 7);

    // Drag the web's centre 60 pixels right: more of the circle is sky.
    Press(Qt::LeftButton, kLeft + 300, kTop + 300);
    MoveTo(kLeft + 330, kTop + 300);
    MoveTo(kLeft + 360, kTop + 300);
    Release(Qt::LeftButton, kLeft + 360, kTop + 300);
    ASSERT_EQ(GridLoc().CenterX, 360);
    QCoreApplication::processEvents();
    const std::vector<std::string> moved = Cells(Controls(dialog).EstimatesTable, 0);
    EXPECT_NE(moved, centred);
    EXPECT_EQ(moved, CoreValues(choice));

    MoveBar(Win().ThresholdBar(), 1000); // everything canopy
    QCoreApplication::processEvents();
    EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0), CoreValues(choice));
    EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0)[0], "1.000");

    // Hidden, it does not measure; shown again, it shows the current state.
    dialog->hide();
    MoveBar(Win().ThresholdBar(), 500);
    Win().ReductionScrollBar()->setValue(12); // 60 %
    QCoreApplication::processEvents();
    EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0)[0], "1.000");
    OpenCanopy();
    EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0), CoreValues(choice));
    EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0)[0], "0.500");

    // A lens that does not fit the rings says why instead of figures.
    Controls(dialog).EndBox->setValue(90.0);
    Controls(dialog).LensBox->setCurrentIndex(Controls(dialog).LensBox->findText("Nikkor-OP-10"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Controls(dialog).EstimatesTable->rowCount(), 0);
    EXPECT_FALSE(Controls(dialog).StatusLabel->text().isEmpty());
    EXPECT_FALSE(Controls(dialog).CopyBtn->isEnabled());
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// Where pixels may be unknown (here those beyond a 100-degree lens's field)
// the dialog's figures rest on the known pixels, as the core's, and it says
// on what share of the zones; with every zone's pixels known it says nothing.
TEST_F(CanopyWindow, DialogGivesTheZonesCoveredShareWhenPixelsAreUnknown) {
    Load(WritePhoto("half.bmp", HalfSky));
    Dialogs.WebAnswers.push_back(TGridLoc{300, 200, 190, 0.0}); // on the 600 x 400 image
    OpenAnalysis();
    Choose(Win().AnalysisMenu(), Win().WebNumbers1());
    TCanopyDialog* dialog = OpenCanopy();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(Controls(dialog).StatusLabel), "");
    TSky& sky = Win().SkyRef();
    sky.SetOutsideUnknown(true);
    const TCanopyChoice choice = dialog->Choice();
    for (const char* angle : {"100", "180"}) {
        SCOPED_TRACE(angle);
        Type(Win().ViewAngleEdit(), angle);
        Click(Win().ViewAngleApplyBtn());
        QCoreApplication::processEvents();
        const TCanopyResult core =
            AnalyseCanopy(sky.GridRef(), sky.PhotographRef().BWImageRef(), choice.Zones(),
                          choice.LensFunction(), sky.SampleRule().Mask, true);
        EXPECT_EQ(Cells(Controls(dialog).EstimatesTable, 0),
                  CanopyColumnValues(core, Win().BWInfo()->GetThreshold(), std::nullopt, '.'));
        ASSERT_TRUE(core.Covered);
        if (std::string(angle) == "100") {
            // Rings 0-50 of 0-70 known.
            EXPECT_NEAR(*core.Covered,
                        (1 - std::cos(50 * kPi / 180)) / (1 - std::cos(70 * kPi / 180)), 1e-12);
            EXPECT_EQ(Text(Controls(dialog).StatusLabel)
                          .rfind("The gap fractions rest on 54.3% of the zones' solid angle.\n", 0),
                      0u);
        } else {
            EXPECT_EQ(*core.Covered, 1.0);
            EXPECT_EQ(Text(Controls(dialog).StatusLabel), "");
        }
        // Copy gives the share where the dialog shows it, as the batch's last
        // canopy column.
        Click(Controls(dialog).CopyBtn);
        const std::string block =
            CanopyBlock(core, Win().BWInfo()->GetThreshold(), '.', *core.Covered < 1.0);
        EXPECT_EQ(Dialogs.Clipboard, block);
        EXPECT_EQ(block.find("\tx\tcanopy_covered\r\n") != std::string::npos, *core.Covered < 1.0);
        if (*core.Covered < 1.0) {
            EXPECT_EQ(block.substr(block.size() - 9), "\t54.289\r\n");
        }
    }
}

TEST_F(CanopyWindow, CopyAndSaveGiveTheBlockAndTheRingTable) {
    const std::string photo = WritePhoto("half.bmp", HalfSky);
    Load(photo);
    TCanopyDialog* dialog = OpenCanopy();
    ASSERT_TRUE(dialog);
    Controls(dialog).Lai2000Button->setChecked(true);
    QCoreApplication::processEvents();
    Click(Controls(dialog).CopyBtn);
    const std::string header = "threshold\tle\tl\tlx\tlxg1\tlxg2\tdifn\tmta\tx\tlai2000\tdifn2000";
    std::string values;
    for (const std::string& cell : Cells(Controls(dialog).EstimatesTable, 0))
        values += (values.empty() ? "" : "\t") + cell;
    EXPECT_EQ(Dialogs.Clipboard, header + "\r\n" + values + "\r\n");
    EXPECT_EQ(values.substr(0, 6), "0.500\t");

    Dialogs.SaveAnswers.push_back(Path("rings"));
    Click(Controls(dialog).SaveBtn);
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs.SaveRequests[0].Folder, Folder);
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "half.gf.tsv");
    std::string expected;
    for (const std::string& line :
         RingTableLines(CoreFigures(dialog->Choice()), FormatSettings().DecimalSeparator))
        expected += line + "\r\n";
    EXPECT_EQ(ReadFile(Path("rings.tsv")), expected);
    // The table in the dialog is the file's.
    EXPECT_EQ(Controls(dialog).RingTable->rowCount(), 5);
    const size_t second = expected.find("\r\n") + 2;
    std::string first;
    for (const std::string& cell : Cells(Controls(dialog).RingTable, 0))
        first += (first.empty() ? "" : "\t") + cell;
    EXPECT_EQ(expected.substr(second, expected.find("\r\n", second) - second), first);

    // A comma locale writes commas in both.
    FormatSettings().DecimalSeparator = ',';
    MoveBar(Win().ThresholdBar(), 400);
    QCoreApplication::processEvents();
    Click(Controls(dialog).CopyBtn);
    EXPECT_NE(Dialogs.Clipboard.find("\r\n0,400\t"), std::string::npos) << Dialogs.Clipboard;
    EXPECT_TRUE(Dialogs.Errors.empty());
}

TEST_F(CanopyWindow, ChoiceIsRememberedInTheUsersSettingsNotInTheFolder) {
    const std::string photo = WritePhoto("half.bmp", HalfSky);
    Load(photo);
    TCanopyDialog* dialog = OpenCanopy();
    ASSERT_TRUE(dialog);
    Controls(dialog).StartBox->setValue(5.0);
    Controls(dialog).EndBox->setValue(75.0);
    Controls(dialog).CountBox->setValue(5);
    Controls(dialog).SegmentsBox->setValue(12);
    Controls(dialog).LensBox->setCurrentIndex(Controls(dialog).LensBox->count() - 1);
    Controls(dialog).VariableBox->setCurrentIndex(1);
    Controls(dialog).CoefficientsEdit->setText("0.6427 0.0346 -0.024491");
    const TCanopyChoice chosen = dialog->Choice();
    EXPECT_EQ(chosen.Lens, kCustomLens);
    ASSERT_EQ(chosen.CustomCoefficients.size(), 3u);
    Form->close(); // writes the folder's settings line
    Form.reset();

    Form = std::make_unique<TMainForm>(Dialogs);
    Form->show();
    Load(photo);
    dialog = OpenCanopy();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Choice(), chosen);
    EXPECT_EQ(Controls(dialog).RingTable->rowCount(), 5);
    EXPECT_EQ(Controls(dialog).RingTable->item(0, 0)->text().toStdString(), "5.00");
    EXPECT_EQ(ReadFile(Path("zvl.ini")).find("0.6427"), std::string::npos);
}

} // namespace
} // namespace zv::test
