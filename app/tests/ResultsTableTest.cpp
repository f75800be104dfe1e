// SPDX-License-Identifier: MIT
// The session's results table: a row per Eval, removed, copied and saved.
#include "app/tests/WindowFixture.h"

#include "app/ResultsWindow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <regex>

namespace zv::test {
namespace {

class ResultsTableTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Load(WriteWhitePhoto("a.bmp"));
        Click(Win().BWCOToggleBtn());
    }
    void Eval() { Click(Win().CalcOpnBtn()); }
    TResultsWindow& Window() { return *Win().Results(); }
    TMainFormTestAccess::TResultsControls Controls() {
        return TMainFormTestAccess::Controls(Window());
    }
    void ResultsTableClick() { Win().ResultsTableClick(); }
    static std::vector<std::string> Lines(const std::string& text, const std::string& end) {
        std::vector<std::string> lines;
        for (size_t start = 0, next; start < text.size(); start = next + end.size()) {
            next = text.find(end, start);
            EXPECT_NE(next, std::string::npos) << "unended line";
            if (next == std::string::npos)
                break;
            lines.push_back(text.substr(start, next - start));
        }
        return lines;
    }
};

// The row of an Eval of an all-white photograph with the start settings (the
// web reaches beyond the image, hence not 100 %),
// and its time matched by pattern.
const std::regex kWhiteRow("a\\.bmp\\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t"
                           "81\\.8\\t91\\.2\\t88\\.9\\t0\\.500\\t1\\.000\\t1\\.000\\t1\\.000\\t"
                           "300\\t300\\t200\\t45\\.000\\t50\\t0\\t180\\.00\\t(.*)");
const char* kHeader = "file\ttime\topenness\tsoc\tuoc\tthreshold\tred\tgreen\tblue\t"
                      "center_x\tcenter_y\tradius\tnorth\treduction\tlens\tview_"
                      "angle\tlatitude\tmonth\tday\tdaylength\t"
                      "penetration";

TEST_F(ResultsTableTest, EveryEvalAddsARowWithTheSunOfItsPhotograph) {
    QMenuBar* bar = Form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(Win().AnalysisMenu()->menuAction()).center());
    QTest::mouseClick(Win().AnalysisMenu(), Qt::LeftButton, {},
                      Win().AnalysisMenu()->actionGeometry(Win().ResultsTable1()).center());
    ASSERT_TRUE(Window().isVisible());
    EXPECT_EQ(Controls().Table->rowCount(), 0);
    EXPECT_FALSE(Controls().SaveBtn->isEnabled());

    Eval();
    Click(Win().DrawSunBtn());
    Eval();
    Load(WriteWhitePhoto("b.bmp")); // the track stays, but was drawn for a.bmp
    Click(Win().BWCOToggleBtn());
    Eval();

    ASSERT_EQ(Win().ResultRows().size(), 3u);
    ASSERT_EQ(Controls().Table->rowCount(), 3);
    EXPECT_EQ(Controls().Table->item(2, 0)->text().toStdString(), "b.bmp");
    std::smatch match;
    const std::vector<std::string> lines = Lines(ResultTableText(Win().ResultRows(), "\n"), "\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], kHeader);
    ASSERT_TRUE(std::regex_match(lines[1], match, kWhiteRow)) << lines[1];
    EXPECT_EQ(match[1], "\t\t\t\t");
    ASSERT_TRUE(std::regex_match(lines[2], match, kWhiteRow)) << lines[2];
    EXPECT_EQ(match[1], "35.5\t9\t20\t718\t718");
    EXPECT_EQ(lines[3].rfind("b.bmp\t", 0), 0u);
    EXPECT_EQ(lines[3].substr(lines[3].size() - 5), "\t\t\t\t\t");
}

TEST_F(ResultsTableTest, RemoveCopyAndSaveTheRowsLeft) {
    Eval();
    Type(Win().LatitudeEdit(), "-20");
    Click(Win().DrawSunBtn());
    Eval();
    Eval();
    Controls().Table->selectRow(0);
    Controls().Table->selectionModel()->select(Controls().Table->model()->index(2, 0),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
    Click(Controls().RemoveBtn);
    ASSERT_EQ(Win().ResultRows().size(), 1u);
    ASSERT_EQ(Controls().Table->rowCount(), 1);

    Click(Controls().CopyBtn);
    const std::vector<std::string> copied = Lines(Dialogs.Clipboard, "\r\n");
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0], kHeader);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(copied[1], match, kWhiteRow)) << copied[1];
    EXPECT_EQ(match[1].str().rfind("-20.0\t9\t20\t", 0), 0u);

    // Nothing is written until Save; the file is the table with LF line ends.
    EXPECT_TRUE(QDir(QString::fromStdString(Folder)).entryList({"*.tsv"}).isEmpty());
    Dialogs.SaveAnswers.push_back(Path("day one"));
    Click(Controls().SaveBtn);
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    // Dated, so that each session proposes a name of its own.
    EXPECT_TRUE(std::regex_match(Dialogs.SaveRequests[0].FileName,
                                 std::regex("results-\\d{4}-\\d\\d-\\d\\d\\.tsv")))
        << Dialogs.SaveRequests[0].FileName;
    EXPECT_EQ(Dialogs.SaveRequests[0].Folder, Folder);
    EXPECT_EQ(ReadFile(Path("day one.tsv")), std::string(kHeader) + "\n" + copied[1] + "\n");
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(ResultsTableTest, ASaveThatFailsSaysSoAndKeepsTheRows) {
    Eval();
    Dialogs.SaveAnswers.push_back(Path("no such folder/r.tsv"));
    Click(Controls().SaveBtn);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, Path("no such folder/r.tsv"));
    EXPECT_FALSE(Dialogs.Boxes[0].Detail.empty());
    EXPECT_EQ(Win().ResultRows().size(), 1u);
}

// A TAB or a line break in a photograph's name stays inside its field in the
// saved table, escaped as the batch tool escapes it.
TEST_F(ResultsTableTest, NamesWithTabsAndLineBreaksKeepTheirRowWhole) {
    Load(WriteWhitePhoto("x\tB.bmp\n0\\z.bmp"));
    Click(Win().BWCOToggleBtn());
    Eval();
    Dialogs.SaveAnswers.push_back(Path("r.tsv"));
    Click(Controls().SaveBtn);
    const std::vector<std::string> lines = Lines(ReadFile(Path("r.tsv")), "\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("x\\tB.bmp\\n0\\\\z.bmp\t", 0), 0u) << lines[1];
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'),
              std::count(lines[0].begin(), lines[0].end(), '\t'));
}

// A row tells which image its centre and radius are pixels of, and the
// projection they were used with, so that it can be read back.
TEST_F(ResultsTableTest, RowsCarryReductionLensAndViewAngle) {
    Click(Win().BWCOToggleBtn()); // back to colour, where the reduction bar moves
    MoveBar(Win().ReductionScrollBar(), 8);
    Click(Win().OrthogonalButton());
    Type(Win().ViewAngleEdit(), "170");
    Click(Win().ViewAngleApplyBtn());
    Click(Win().BWCOToggleBtn());
    Eval();
    ResultsTableClick();
    const QStringList header = [this] {
        QStringList names;
        for (int c = 0; c < Controls().Table->columnCount(); ++c)
            names << Controls().Table->horizontalHeaderItem(c)->text();
        return names;
    }();
    const auto cell = [&](const char* column) {
        return Controls().Table->item(0, int(header.indexOf(QLatin1String(column))))->text();
    };
    EXPECT_EQ(cell("reduction"), "40");
    EXPECT_EQ(cell("lens"), "2");
    EXPECT_EQ(cell("view_angle"), "170.00");
    Click(Controls().CopyBtn);
    EXPECT_NE(Dialogs.Clipboard.find("\t45.000\t40\t2\t170.00\t"), std::string::npos)
        << Dialogs.Clipboard;
}

// An Eval where pixels may be unknown brings the batch table's covered share
// after uoc and the sun's unknown minutes after penetration to the whole
// table: the other rows give their own (all known, 100.0). Without such a
// row the table is as it always was.
TEST_F(ResultsTableTest, AMaskedRowBringsCoveredAndUnknownMinutes) {
    Eval();
    Win().OutsideUnknown1()->trigger();
    Click(Win().DrawSunBtn());
    Eval();
    ResultsTableClick();
    Click(Controls().CopyBtn);
    const std::vector<std::string> copied = Lines(Dialogs.Clipboard, "\r\n");
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[0], "file\ttime\topenness\tsoc\tuoc\tcovered\tthreshold\tred\tgreen\tblue\t"
                         "center_x\tcenter_y\tradius\tnorth\treduction\tlens\tview_angle\t"
                         "latitude\tmonth\tday\tdaylength\tpenetration\tunknown");
    const std::regex row("a\\.bmp\\t[^\\t]+\\t([^\\t]+\\t[^\\t]+\\t[^\\t]+\\t[^\\t]+)\\t"
                         "0\\.500\\t1\\.000\\t1\\.000\\t1\\.000\\t300\\t300\\t200\\t"
                         "45\\.000\\t50\\t0\\t180\\.00\\t(.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(copied[1], match, row)) << copied[1];
    EXPECT_EQ(match[1], "81.8\t91.2\t88.9\t100.0");
    EXPECT_EQ(match[2], "\t\t\t\t\t");
    ASSERT_TRUE(std::regex_match(copied[2], match, row)) << copied[2];
    const TOpennessResult& masked = Win().ResultRows()[1].Openness;
    EXPECT_EQ(match[1], "100.0\t100.0\t100.0\t" + CoveredCell(masked, 1));
    EXPECT_LT(masked.Covered, 0.9);
    const TSunInfo& sun = *Win().ResultRows()[1].Sun;
    EXPECT_GT(sun.Unknown, 0);
    EXPECT_EQ(match[2], "35.5\t9\t20\t718\t" + std::to_string(sun.Penetration) + "\t" +
                            std::to_string(sun.Unknown));
    EXPECT_EQ(sun.Penetration + sun.Unknown, 718);
    EXPECT_EQ(Controls().Table->columnCount(), 23);
    EXPECT_EQ(Controls().Table->horizontalHeaderItem(5)->text(), "covered");

    // The row gone, the columns go with it.
    Controls().Table->selectRow(1);
    Click(Controls().RemoveBtn);
    EXPECT_EQ(Controls().Table->columnCount(), 21);
    Dialogs.SaveAnswers.push_back(Path("r.tsv"));
    Click(Controls().SaveBtn);
    EXPECT_EQ(Lines(ReadFile(Path("r.tsv")), "\n").front(), kHeader);
}

// Like the canopy dialog, the table stays above its main window: a window
// of the dialog kind, transient for the main window.
TEST_F(ResultsTableTest, TableWindowStaysAboveTheMainWindow) {
    ResultsTableClick();
    ASSERT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().windowType(), Qt::Dialog);
    ASSERT_NE(Window().windowHandle(), nullptr);
    EXPECT_EQ(Window().windowHandle()->transientParent(), Form->windowHandle());
}

// Leaving the window with rows never copied nor saved asks about them, by
// Exit or by closing; only Discard or a save that worked lets them go.
struct TUnsavedCase {
    const char* Name;
    bool CopyFirst;
    bool ViaExit; // else the window is closed
    std::optional<TMsgResult> Answer;
    std::optional<std::string> SaveAs; // the save dialog's answer after Save
    bool Closed;
};

void PrintTo(const TUnsavedCase& c, std::ostream* os) {
    *os << c.Name;
}

class UnsavedRowsTest : public ResultsTableTest,
                        public ::testing::WithParamInterface<TUnsavedCase> {};

TEST_P(UnsavedRowsTest, AskedAboutOnLeaving) {
    const TUnsavedCase& c = GetParam();
    Eval();
    Eval();
    if (c.CopyFirst)
        Click(Controls().CopyBtn);
    if (c.ViaExit)
        Dialogs.BoxAnswers.push_back(TMsgResult::Yes); // "Quit Job?"
    if (c.Answer)
        Dialogs.BoxAnswers.push_back(*c.Answer);
    if (c.SaveAs)
        Dialogs.SaveAnswers.push_back(*c.SaveAs == "cancel" ? std::nullopt
                                                            : std::optional(Path(*c.SaveAs)));
    if (c.ViaExit)
        ClickMenu(Win().Exit1());
    else
        Form->close();
    std::vector<std::string> asked;
    for (const auto& box : Dialogs.Boxes)
        asked.push_back(box.Text);
    std::vector<std::string> expected;
    if (c.ViaExit)
        expected.push_back("Quit Job?");
    if (!c.CopyFirst)
        expected.push_back("The results table has 2 rows that were not saved. Save them?");
    const bool written = c.SaveAs && *c.SaveAs != "cancel";
    if (written && !c.Closed)
        expected.push_back(Path(*c.SaveAs)); // the failed save's box
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(Form->isVisible(), !c.Closed);
    EXPECT_EQ(Win().ResultRows().size(), 2u);
    if (written) {
        EXPECT_EQ(Lines(ReadFile(Path(*c.SaveAs)), "\n").size(), c.Closed ? 3u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, UnsavedRowsTest,
    ::testing::Values(
        TUnsavedCase{"Cancel", false, false, TMsgResult::Cancel, std::nullopt, false},
        TUnsavedCase{"Escape", false, true, std::nullopt, std::nullopt, false},
        TUnsavedCase{"Discard", false, false, TMsgResult::Discard, std::nullopt, true},
        TUnsavedCase{"Save", false, true, TMsgResult::Save, "day.tsv", true},
        TUnsavedCase{"SaveCancelled", false, false, TMsgResult::Save, "cancel", false},
        TUnsavedCase{"SaveFailed", false, false, TMsgResult::Save, "none/day.tsv", false},
        TUnsavedCase{"CopiedFirst", true, false, std::nullopt, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
