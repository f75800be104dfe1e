#include "tools/batch/BatchUserInterface.h"

#include <cstdio>
#include <mutex>

namespace zv::batch {

namespace {

thread_local std::vector<std::string>* CurrentMessages = nullptr;
std::mutex UncapturedMutex;

void Report(const std::string& text) {
    if (CurrentMessages) {
        CurrentMessages->push_back(text);
        return;
    }
    // Nothing is being analysed on this thread: show it rather than lose it.
    const std::lock_guard<std::mutex> lock(UncapturedMutex);
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

TBatchUserInterface::TBatchUserInterface() {
    SetUserInterface(this);
}

TBatchUserInterface::~TBatchUserInterface() {
    SetUserInterface(nullptr);
}

void TBatchUserInterface::ShowMessage(const std::string& text) {
    Report(text);
}

// The caption is the application's title; the text says what happened.
TMsgResult TBatchUserInterface::MessageBox(const std::string& text, const std::string&,
                                           TMsgButtons buttons) {
    Report(text);
    // Nobody can answer: take the answer that changes nothing.
    switch (buttons) {
    case TMsgButtons::Ok:
        return TMsgResult::Ok;
    case TMsgButtons::OkCancel:
        return TMsgResult::Cancel;
    case TMsgButtons::YesNo:
        return TMsgResult::No;
    }
    return TMsgResult::Cancel;
}

TMessageCapture::TMessageCapture(std::vector<std::string>& messages) : Previous(CurrentMessages) {
    CurrentMessages = &messages;
}

TMessageCapture::~TMessageCapture() {
    CurrentMessages = Previous;
}

} // namespace zv::batch
