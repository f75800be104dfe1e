// SPDX-License-Identifier: MIT
#include "app/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace zv::test {

namespace {

// Takes the next file dialog answer. A queued nullopt is a planned cancel and passes quietly,
// while an empty queue counts as a mistake in the test.
std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers,
                                const char* dialog) {
    if (answers.empty()) {
        // ADD_FAILURE doesn't end the test, so the window carries on as after a cancel.
        ADD_FAILURE() << "unscripted " << dialog << " dialog";
        return std::nullopt;
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

TMsgResult TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                        TMsgButtons buttons, const std::string& detail) {
    // Recorded before the answer is looked up, so boxes without a scripted answer are counted as
    // well.
    Boxes.push_back({text, caption, buttons, detail});
    if (BoxAnswers.empty())
        return UnansweredResult(buttons); // what Escape gives
    const TMsgResult answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return answer;
}

std::optional<std::string> TScriptedDialogs::OpenFileDialog(const TFileDialogRequest& request) {
    OpenRequests.push_back(request);
    return Next(OpenAnswers, "open");
}

std::optional<std::string> TScriptedDialogs::SaveFileDialog(const TFileDialogRequest& request) {
    SaveRequests.push_back(request);
    return Next(SaveAnswers, "save");
}

// Follows the same rule as Next, for web locations. The web passed in is kept first, so a test can
// check what the dialog was opened with.
std::optional<TGridLoc> TScriptedDialogs::AskWebLocation(const TGridLoc& current) {
    WebRequests.push_back(current);
    if (WebAnswers.empty()) {
        ADD_FAILURE() << "unscripted web dialog";
        return std::nullopt;
    }
    const std::optional<TGridLoc> answer = WebAnswers.front();
    WebAnswers.pop_front();
    return answer;
}

} // namespace zv::test
