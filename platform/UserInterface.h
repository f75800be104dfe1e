#pragma once

#include <string>

namespace zv {

enum class TMsgButtons { Ok, OkCancel, YesNo };
enum class TMsgResult { Ok, Cancel, Yes, No };
enum class TCursor { Default, HourGlass };

// What the core asks of the user's screen: message boxes and the pointer
// cursor. The window installs one backed by Qt; tests install one that
// records; without either, messages go to standard error.
class TUserInterface {
public:
    virtual ~TUserInterface() = default;
    // A message box captioned with the application's title and an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual TMsgResult MessageBox(const std::string& text, const std::string& caption,
                                  TMsgButtons buttons) = 0;
    virtual TCursor Cursor() const = 0;
    virtual void SetCursor(TCursor cursor) = 0;
};

TUserInterface& UserInterface();
// Installs ui (not owned) for the whole program; nullptr restores the default.
void SetUserInterface(TUserInterface* ui);

// Shows the hourglass for its lifetime and then restores the cursor it found.
class TBusyCursor {
public:
    TBusyCursor() : Previous(UserInterface().Cursor()) {
        UserInterface().SetCursor(TCursor::HourGlass);
    }
    ~TBusyCursor() { UserInterface().SetCursor(Previous); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor Previous;
};

} // namespace zv
