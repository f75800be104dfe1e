/*
 * Keeps the program's one user interface, with a console version to fall back on. UserInterface()
 * looks at Installed on every call, so SetUserInterface takes effect from the next call on.
 */
#include "platform/UserInterface.h"

#include <cstdio>

namespace zv {

namespace {

class TConsoleUserInterface : public TUserInterface {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    TMsgResult MessageBox(const std::string& text, const std::string& caption,
                          TMsgButtons buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // Nobody can answer here: YesNo is declined, while OkCancel counts as Ok.
        return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
    }
    TCursor Cursor() const override { return CurrentCursor; }
    void SetCursor(TCursor cursor) override { CurrentCursor = cursor; }

private:
    // Only remembered, so that TBusyCursor can read it and put it back.
    TCursor CurrentCursor = TCursor::Default;
};

TConsoleUserInterface ConsoleUserInterface;
TUserInterface* Installed = nullptr;

} // namespace

TUserInterface& UserInterface() {
    return Installed ? *Installed : ConsoleUserInterface;
}

void SetUserInterface(TUserInterface* ui) {
    Installed = ui;
}

} // namespace zv
