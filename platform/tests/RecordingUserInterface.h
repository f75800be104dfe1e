#pragma once

#include "platform/UserInterface.h"

#include <string>
#include <vector>

namespace zv::test {

// Records every message instead of showing it; installed for its lifetime.
class TRecordingUserInterface : public TUserInterface {
public:
    TRecordingUserInterface() { SetUserInterface(this); }
    ~TRecordingUserInterface() override { SetUserInterface(nullptr); }

    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    TMsgResult MessageBox(const std::string& text, const std::string& caption,
                          TMsgButtons buttons) override;
    TCursor Cursor() const override { return CurrentCursor; }
    void SetCursor(TCursor cursor) override;

    std::vector<std::string> Messages; // ShowMessage texts, oldest first
    std::vector<std::string> BoxTexts; // MessageBox texts
    std::vector<std::string> BoxCaptions;
    TMsgResult NextAnswer = TMsgResult::Ok;
    TCursor CurrentCursor = TCursor::Default;
    int HourGlassShown = 0; // times the hourglass was switched on
};

} // namespace zv::test
