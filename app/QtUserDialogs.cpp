// SPDX-License-Identifier: MIT
#include "app/QtUserDialogs.h"

#include "app/AppTexts.h"
#include "app/WebDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>
#include <algorithm>

namespace zv {

namespace {

QString ToQt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// Message texts separate their lines with CR, CR LF or LF; Qt wants LF.
QString MessageText(const std::string& text) {
    QString q = ToQt(text);
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

std::string FromQt(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

constexpr int kFileDialogWidth = 900;
constexpr int kFileDialogHeight = 520;

// The filters match "IMG_0001.JPG" as well as "img_0001.jpg": cameras
// write capitals, and the patterns shown are in small letters.
void IgnoreCase(QFileDialog& dialog) {
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
}

// Qt's own dialog opens so narrow that sizes, types and dates are cut to
// "296...KiB" and "JPE...age": those columns take the width their contents
// need, the name the rest of a wider dialog.
void FitColumns(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog.resize(std::max(dialog.width(), kFileDialogWidth),
                  std::max(dialog.height(), kFileDialogHeight));
}

// Room in the title bar besides the caption: the window's icon before it,
// the three buttons after it and their margins.
constexpr int kTitleBarControls = 140;

// Qt sizes a message box to its text, with little room for the caption, and
// the window manager cuts what does not fit ("File Open Error" over a file
// name showed as "F... r"): a spacer across the box's grid keeps it wide
// enough for the whole caption.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(CaptionBoxWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int CaptionBoxWidth(const QString& caption) {
    // Title bars commonly use a larger bold cut of the desktop's font.
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    else
        font.setPixelSize(font.pixelSize() * 5 / 4);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarControls;
}

std::string QtFileFilter(const std::string& filter) {
    const QString f = ToQt(filter);
    const qsizetype bar = f.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    const QString description = f.left(bar).trimmed();
    // A description that shows its patterns already is the whole filter.
    if (description.endsWith(QLatin1Char(')')))
        return FromQt(description);
    QStringList patterns;
    for (const QString& p : f.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed().toLower();
    return FromQt(description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) +
                  QLatin1Char(')'));
}

void TQtUserDialogs::ShowMessage(const std::string& text, const std::string& detail) {
    MessageBox(text, kAppTitle, TMsgButtons::Ok, detail);
}

TMsgResult TQtUserDialogs::MessageBox(const std::string& text, const std::string& caption,
                                      TMsgButtons buttons, const std::string& detail) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(caption), MessageText(text), QMessageBox::NoButton,
                    Owner);
    if (!detail.empty())
        box.setDetailedText(MessageText(detail));
    switch (buttons) {
    case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case TMsgButtons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        break;
    }
    FitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    case QMessageBox::Cancel:
        return TMsgResult::Cancel;
    case QMessageBox::Save:
        return TMsgResult::Save;
    case QMessageBox::Discard:
        return TMsgResult::Discard;
    default:
        return UnansweredResult(buttons);
    }
}

void TQtUserDialogs::SetCursor(TCursor cursor) {
    if (cursor == CurrentCursor)
        return;
    if (CurrentCursor == TCursor::HourGlass)
        QApplication::restoreOverrideCursor();
    if (cursor == TCursor::HourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    CurrentCursor = cursor;
}

std::optional<std::string> TQtUserDialogs::OpenFileDialog(const TFileDialogRequest& request) {
    QFileDialog dialog(Owner, ToQt(request.Title), ToQt(request.Folder),
                       ToQt(QtFileFilter(request.Filter)));
    IgnoreCase(dialog);
    FitColumns(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.FileName.empty())
        dialog.selectFile(ToQt(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQt(dialog.selectedFiles().first());
}

std::optional<std::string> TQtUserDialogs::SaveFileDialog(const TFileDialogRequest& request) {
    QFileDialog dialog(Owner, ToQt(request.Title), ToQt(request.Folder),
                       ToQt(QtFileFilter(request.Filter)));
    IgnoreCase(dialog);
    FitColumns(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    if (!request.FileName.empty())
        dialog.selectFile(ToQt(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQt(dialog.selectedFiles().first());
}

void TQtUserDialogs::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQt(text));
}

void TQtUserDialogs::ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, ToQt(kAppTitle), MessageText(text), QMessageBox::Ok,
                    Owner);
    FitCaption(box);
    box.exec();
}

std::optional<TGridLoc> TQtUserDialogs::AskWebLocation(const TGridLoc& current) {
    return ShowWebDialog(Owner, current);
}

} // namespace zv
