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
                           "300\\t300\\t200\\t45\\.000\\t(.*)");
const char* kHeader = "file\ttime\topenness\tsoc\tuoc\tthreshold\tred\tgreen\tblue\t"
                      "center_x\tcenter_y\tradius\tnorth\tlatitude\tmonth\tday\tdaylength\t"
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
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "results.tsv");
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

} // namespace
} // namespace zv::test
