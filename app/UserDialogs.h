// SPDX-License-Identifier: MIT
#pragma once

#include "web/uGridLoc.h"

#include <optional>
#include <string>

namespace zv {

// YesNoDefaultNo: Return answers No, for questions whose Yes loses something.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, SaveDiscardCancel };
enum class TMsgResult { Ok, Cancel, Yes, No, Save, Discard };
enum class TCursor { Default, HourGlass };

// What a box closed without a button (Escape, the window's close button)
// answers: the answer that changes nothing.
inline TMsgResult UnansweredResult(TMsgButtons buttons) {
    switch (buttons) {
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoDefaultNo:
        return TMsgResult::No;
    case TMsgButtons::SaveDiscardCancel:
        return TMsgResult::Cancel;
    default:
        return TMsgResult::Ok;
    }
}

// What an open or save dialog is asked for. Filter is in the
// "description|pattern;pattern" form the window's texts use.
struct TFileDialogRequest {
    std::string Filter;
    std::string Title;
    std::string Folder;           // where the dialog starts, or empty
    std::string FileName;         // proposed name, or empty
    bool MustExist = false;       // open: the chosen file must exist
    bool OverwritePrompt = false; // save: ask before replacing a file
};

// Everything the window asks of the user besides its own controls: the file
// dialogs, message boxes, the clipboard and the busy cursor. Production backs
// it with Qt; the tests script it.
class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;
    // A message box captioned with the application's title and an OK button.
    // detail, when not empty, is offered behind the box's details button
    // (the system's reason for a failure, beside the short text).
    virtual void ShowMessage(const std::string& text, const std::string& detail = {}) = 0;
    virtual TMsgResult MessageBox(const std::string& text, const std::string& caption,
                                  TMsgButtons buttons, const std::string& detail = {}) = 0;
    virtual TCursor Cursor() const = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileDialog(const TFileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileDialog(const TFileDialogRequest& request) = 0;
    // Text in the system's 8-bit code page, put on the clipboard unchanged.
    virtual void SetClipboardText(const std::string& text) = 0;
    // The default error report: an error no handler caught, shown in a box
    // captioned with the program's title.
    virtual void ShowError(const std::string& text) = 0;
    // The web's centre, radius and north as the user types them, starting
    // from current; nothing when the user cancelled.
    virtual std::optional<TGridLoc> AskWebLocation(const TGridLoc& current) = 0;
};

} // namespace zv
