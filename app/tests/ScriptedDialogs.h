// SPDX-License-Identifier: MIT
#pragma once

#include "app/UserDialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace zv::test {

// The user as a script: dialog answers are queued beforehand, everything the
// window shows is recorded.
class TScriptedDialogs : public TUserDialogs {
public:
    struct TBox {
        std::string Text;
        std::string Caption;
        TMsgButtons Buttons;
        std::string Detail; // the box's detailed text, or empty
    };

    void ShowMessage(const std::string& text, const std::string& detail) override {
        Messages.push_back(text);
        MessageDetails.push_back(detail);
    }
    TMsgResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                          const std::string& detail) override;
    TCursor Cursor() const override { return CurrentCursor; }
    void SetCursor(TCursor cursor) override { CurrentCursor = cursor; }
    std::optional<std::string> OpenFileDialog(const TFileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const TFileDialogRequest& request) override;
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    std::optional<TGridLoc> AskWebLocation(const TGridLoc& current) override;

    // Answers, first in first out; an unscripted dialog fails the test and cancels.
    std::deque<std::optional<std::string>> OpenAnswers;
    std::deque<std::optional<std::string>> SaveAnswers;
    std::deque<TMsgResult> BoxAnswers; // empty: what Escape gives (OK, No, Cancel)
    std::deque<std::optional<TGridLoc>> WebAnswers;

    std::vector<TFileDialogRequest> OpenRequests;
    std::vector<TFileDialogRequest> SaveRequests;
    std::vector<TGridLoc> WebRequests;       // the web shown in each web dialog
    std::vector<std::string> Messages;       // ShowMessage
    std::vector<std::string> MessageDetails; // their detailed texts, by index
    std::vector<TBox> Boxes;                 // MessageBox
    std::vector<std::string> Errors;         // default error report
    std::string Clipboard;
    TCursor CurrentCursor = TCursor::Default;
};

} // namespace zv::test
