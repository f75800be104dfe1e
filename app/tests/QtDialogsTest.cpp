// SPDX-License-Identifier: MIT
// The Qt-backed dialogs as the user meets them: message boxes wide enough
// for their captions, file dialogs opening in the folder asked for.
#include "app/QtUserDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Runs inspect on the modal dialog that the next call shows, then closes it.
template <typename TDialog> void WhenShown(std::function<void(TDialog&)> inspect) {
    // A zero timer fires as soon as an event loop runs, which here is the loop of the modal
    // dialog. So WhenShown must come before the call that opens the dialog, since that call
    // blocks. inspect is captured by value because WhenShown has returned by then; the caller's
    // locals it refers to still live, as the test body is waiting in the dialog call.
    QTimer::singleShot(0, [inspect] {
        // The cast gives null when no modal widget is open or it is of another kind, so a wrong
        // dialog fails here and not inside inspect.
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
        // Ends the dialog as Cancel would and lets the blocked call return. The tests below that
        // expect false from a file or web dialog rely on it.
        dialog->reject();
    });
}

class CaptionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptionTest, BoxIsWideEnoughForItsWholeCaption) {
    const QString caption = QString::fromLatin1(GetParam());
    // Wider than the 139 pixels that cut "File Open Error".
    EXPECT_GT(CaptionBoxWidth(caption), 139);
    TQtUserDialogs dialogs;
    int width = 0;
    QString title;
    // The box can only be measured while it is open, so its width and title are copied out for the
    // checks after the call.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        width = box.width();
        title = box.windowTitle();
    });
    dialogs.MessageBox("a.jpg", GetParam(), TMsgButtons::Ok, "No such file or directory");
    EXPECT_EQ(title, caption);
    EXPECT_GE(width, CaptionBoxWidth(caption));
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTest,
                         ::testing::Values("File Open Error", "Direction", "Zenvale2"),
                         [](const auto& info) {
                             // Google Test accepts only letters, digits and underscores in these
                             // names, so "File Open Error" becomes FileOpenError.
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(QtDialogsTest, ErrorReportIsWideEnoughForItsCaption) {
    TQtUserDialogs dialogs;
    int width = 0;
    WhenShown<QMessageBox>([&](QMessageBox& box) { width = box.width(); });
    // The one-letter text cannot widen the box by itself, so the width has to come from the
    // caption.
    dialogs.ShowError("x");
    EXPECT_GE(width, CaptionBoxWidth(QStringLiteral("Zenvale2")));
}

TEST(QtDialogsTest, FileDialogsStartInTheFolderWithTheProposedName) {
    QTemporaryDir dir;
    // The canonical path resolves symbolic links. The dialog's folder is put through the same
    // call, so both sides compare equal even where the temporary folder lies behind a link.
    const QString folder = QDir(dir.path()).canonicalPath();
    TQtUserDialogs dialogs;
    TFileDialogRequest request;
    request.Filter = "zvl files (*.zvl)|*.ZVL";
    // The folder is given with a closing slash, yet the selected file below must have just one
    // slash before its name.
    request.Folder = folder.toStdString() + "/";
    request.FileName = "img7.zvl";
    QString shownFolder;
    QStringList selected;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().canonicalPath();
        selected = dialog.selectedFiles();
    });
    EXPECT_FALSE(dialogs.SaveFileDialog(request));
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(selected, QStringList{folder + QStringLiteral("/img7.zvl")});

    // Second round, an open dialog with no proposed name. shownFolder is emptied so that the path
    // left by the first round cannot satisfy the check.
    request.FileName.clear();
    shownFolder.clear();
    WhenShown<QFileDialog>(
        [&](QFileDialog& dialog) { shownFolder = dialog.directory().canonicalPath(); });
    EXPECT_FALSE(dialogs.OpenFileDialog(request));
    EXPECT_EQ(shownFolder, folder);
}

// OK waits for every field in its range, and the range shows beside each
// field outside it, and only there.
TEST(QtDialogsTest, WebDialogShowsTheRangeOfAFieldOutsideIt) {
    // Starts as the opposite of what is expected, so the test fails if the inspection never runs.
    bool okEnabled = true;
    QStringList shown;
    QString radiusRange;
    WhenShown<QDialog>([&](QDialog& dialog) {
        const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(boxes.size(), 4);
        // isVisible is true only while the dialog itself is shown, so this has to be called from
        // within the inspection. It collects names, so a range label shown at the wrong field is
        // noticed too.
        const auto ranges = [&] {
            QStringList names;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->objectName().endsWith(QLatin1String("Range")) && label->isVisible())
                    names << label->objectName();
            return names;
        };
        EXPECT_TRUE(ranges().isEmpty());
        // 0 is the nearest whole number below the range 1 to 1000000. The other three fields keep
        // valid values, so the radius alone must disable OK.
        boxes[2]->setText(QStringLiteral("0")); // the radius
        okEnabled =
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        shown = ranges();
        radiusRange = dialog.findChild<QLabel*>(QStringLiteral("RadiusRange"))->text();
        // Back in range, the label must vanish again while the dialog stays open.
        boxes[2]->setText(QStringLiteral("5"));
        EXPECT_TRUE(ranges().isEmpty());
    });
    TQtUserDialogs dialogs;
    EXPECT_FALSE(dialogs.AskWebLocation({300, 300, 200, 45.0}));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(shown, QStringList{QStringLiteral("RadiusRange")});
    EXPECT_EQ(radiusRange, QStringLiteral("1 to 1000000"));
}

// What the file dialogs show as their filter, and that it ignores case.
TEST(QtDialogsTest, FiltersShowTheirPatternsOnceInSmallLetters) {
    EXPECT_EQ(QtFileFilter("Photographs|*.jpg;*.bmp"), "Photographs (*.jpg *.bmp)");
    // The description already holds the pattern, so *.TSV is not added a second time; the first
    // case has none and gets its patterns in brackets, with spaces for semicolons.
    EXPECT_EQ(QtFileFilter("tsv files (*.tsv)|*.TSV"), "tsv files (*.tsv)");
    TQtUserDialogs dialogs;
    TFileDialogRequest request;
    request.Filter = "Photographs|*.jpg;*.bmp";
    QStringList filters;
    bool caseSensitive = true;
    bool columnsFit = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        caseSensitive = dialog.filter().testFlag(QDir::CaseSensitive);
        // Size, type and date are never cut: they take their contents' width.
        const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The count is checked first because the loop would pass without testing anything on a
        // header with no columns. Column 0, the name, is left out of the loop.
        columnsFit = view->header()->count() == 4;
        for (int column = 1; column < view->header()->count(); ++column)
            columnsFit = columnsFit &&
                         view->header()->sectionResizeMode(column) == QHeaderView::ResizeToContents;
    });
    EXPECT_FALSE(dialogs.OpenFileDialog(request));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Photographs (*.jpg *.bmp)")});
    EXPECT_FALSE(caseSensitive);
    EXPECT_TRUE(columnsFit);
}

// Return on a box answers with its default button: No where Yes would lose
// a stored line, Save where the other answers lose rows.
struct TReturnCase {
    const char* Name;
    TMsgButtons Buttons;
    TMsgResult Answer;
};

// Google Test calls this to print a failing parameter; without it the raw bytes of the struct
// would be shown.
void PrintTo(const TReturnCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReturnAnswerTest : public ::testing::TestWithParam<TReturnCase> {};

TEST_P(ReturnAnswerTest, ReturnPressesTheDefaultButton) {
    TQtUserDialogs dialogs;
    // WhenShown is not used here, since its reject would give an answer of its own. The key goes
    // to the box and not to a button, so the default button decides the result.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.MessageBox("question", "Zenvale2", GetParam().Buttons, {}),
              GetParam().Answer);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ReturnAnswerTest,
    ::testing::Values(TReturnCase{"YesNoDefaultNo", TMsgButtons::YesNoDefaultNo, TMsgResult::No},
                      TReturnCase{"SaveDiscardCancel", TMsgButtons::SaveDiscardCancel,
                                  TMsgResult::Save}),
    [](const auto& info) { return std::string(info.param.Name); });

// Escape must give Cancel and not the default Save, so closing the box neither writes nor drops
// rows.
TEST(QtDialogsTest, ClosedSaveDiscardCancelBoxCancels) {
    TQtUserDialogs dialogs;
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.MessageBox("rows", "Zenvale2", TMsgButtons::SaveDiscardCancel, {}),
              TMsgResult::Cancel);
}

} // namespace
} // namespace zv::test
