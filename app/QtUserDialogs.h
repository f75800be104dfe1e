// SPDX-License-Identifier: MIT
#pragma once

#include "app/UserDialogs.h"

class QString;
class QWidget;

namespace zv {

// The user dialogs on Qt widgets; boxes are owned by the main window.
class TQtUserDialogs : public TUserDialogs {
public:
    void SetOwner(QWidget* owner) { Owner = owner; }

    void ShowMessage(const std::string& text, const std::string& detail) override;
    TMsgResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                          const std::string& detail) override;
    TCursor Cursor() const override { return CurrentCursor; }
    void SetCursor(TCursor cursor) override;
    std::optional<std::string> OpenFileDialog(const TFileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const TFileDialogRequest& request) override;
    void SetClipboardText(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<TGridLoc> AskWebLocation(const TGridLoc& current) override;

private:
    QWidget* Owner = nullptr;
    TCursor CurrentCursor = TCursor::Default;
};

// The width a message box keeps so that the window manager can show the
// whole caption in its title bar.
int CaptionBoxWidth(const QString& caption);

// "Photographs|*.jpg;*.bmp" in the form a Qt file dialog takes and shows,
// "Photographs (*.jpg *.bmp)"; a description ending in its patterns, as
// "tsv files (*.tsv)|*.TSV", is taken as it is.
std::string QtFileFilter(const std::string& filter);

} // namespace zv
