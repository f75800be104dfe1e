// SPDX-License-Identifier: MIT
#include "tools/batch/Progress.h"

#include "platform/EscapeText.h"
#include "platform/Trunc.h"

#include <cstdio>

namespace zv::batch {

namespace {

constexpr int kBarWidth = 30;
// Counted in characters, including the three dots of a shortened name.
constexpr size_t kNameWidth = 32;

// Hours appear only when needed: 75 gives 1:15 and 3725 gives 1:02:05.
std::string Clock(long long seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace

TProgress::TProgress(std::ostream& out, bool enabled, int total)
    : Out(out), Enabled(enabled), Total(total), Start(std::chrono::steady_clock::now()) {}

std::string TProgress::Line(int done, int total, const std::string& current,
                            std::chrono::steady_clock::duration elapsed) {
    // Rounded down, so the bar is full only when done reaches total: 1 of 4 fills 30 * 1 / 4 = 7
    // places. A total of zero shows a full bar instead of dividing by it. done must lie within
    // 0..total, or a repeat count below would be negative.
    const int filled = total > 0 ? int(int64_t(kBarWidth) * done / total) : kBarWidth;
    std::string line = "[" + std::string(size_t(filled), '#') +
                       std::string(size_t(kBarWidth - filled), '-') + "] " + std::to_string(done) +
                       "/" + std::to_string(total);
    // A name with control characters would break the line or drive the
    // terminal; escaped, it is valid UTF-8, cut by characters so that no
    // character is cut in two.
    std::string name = EscapeControlCharacters(current);
    // The end of a long name is kept: three dots and its last 29 characters.
    if (Utf8CharacterCount(name) > kNameWidth)
        name = "..." + std::string(LastUtf8Characters(name, kNameWidth - 3));
    if (!name.empty())
        line += "  " + name;
    // Without a finished photograph there is no average to project. With 3 of 10 done in 60
    // seconds, 60 / 3 * 7 = 140 gives "2:20 left".
    if (done > 0 && done < total) {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        const double left = seconds / done * (total - done);
        line += "  " + Clock(Trunc(left + 0.5)) + " left";
    }
    return line;
}

void TProgress::Show(int done, const std::string& current) {
    if (!Enabled)
        return;
    // The erase sequence comes after the text to remove what a longer earlier line left at its
    // right.
    Out << "\r" << Line(done, Total, current, std::chrono::steady_clock::now() - Start) << "\x1b[K"
        << std::flush;
    Shown = true;
}

void TProgress::Clear() {
    // Shown makes a repeated call, or one before the first Show, write nothing.
    if (!Enabled || !Shown)
        return;
    Out << "\r\x1b[K" << std::flush;
    Shown = false;
}

} // namespace zv::batch
