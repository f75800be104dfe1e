// SPDX-License-Identifier: MIT
// The Qt-backed dialogs as the user meets them: message boxes wide enough
// for their captions, file dialogs opening in the folder asked for.
#include "app/QtUserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Runs inspect on the modal dialog that the next call shows, then closes it.
template <typename TDialog> void WhenShown(std::function<void(TDialog&)> inspect) {
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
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
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(QtDialogsTest, ErrorReportIsWideEnoughForItsCaption) {
    TQtUserDialogs dialogs;
    int width = 0;
    WhenShown<QMessageBox>([&](QMessageBox& box) { width = box.width(); });
    dialogs.ShowError("x");
    EXPECT_GE(width, CaptionBoxWidth(QStringLiteral("Zenvale2")));
}

TEST(QtDialogsTest, FileDialogsStartInTheFolderWithTheProposedName) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    TQtUserDialogs dialogs;
    TFileDialogRequest request;
    request.Filter = "zvl files (*.zvl)|*.ZVL";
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

    request.FileName.clear();
    shownFolder.clear();
    WhenShown<QFileDialog>(
        [&](QFileDialog& dialog) { shownFolder = dialog.directory().canonicalPath(); });
    EXPECT_FALSE(dialogs.OpenFileDialog(request));
    EXPECT_EQ(shownFolder, folder);
}

} // namespace
} // namespace zv::test
