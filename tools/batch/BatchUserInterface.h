#pragma once

#include "platform/UserInterface.h"

#include <string>
#include <vector>

namespace zv::batch {

// The tool's stand-in for the window's message boxes. The core reports some
// failures (a result file that cannot be written) only by showing a message;
// here such a message is collected for the photograph that the calling
// thread is analysing, which then fails. Safe to call from every worker.
class TBatchUserInterface : public TUserInterface {
public:
    // Installs itself for its lifetime.
    TBatchUserInterface();
    ~TBatchUserInterface() override;

    void ShowMessage(const std::string& text) override;
    TMsgResult MessageBox(const std::string& text, const std::string& caption,
                          TMsgButtons buttons) override;
    TCursor Cursor() const override { return TCursor::Default; }
    void SetCursor(TCursor) override {}
};

// Collects, for its lifetime, the messages shown on the current thread.
class TMessageCapture {
public:
    explicit TMessageCapture(std::vector<std::string>& messages);
    ~TMessageCapture();
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

private:
    std::vector<std::string>* Previous;
};

} // namespace zv::batch
