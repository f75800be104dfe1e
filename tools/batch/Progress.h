// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace zv::batch {

// A one-line progress bar on a terminal: count, current file, time left.
// Disabled, it writes nothing at all.
class TProgress {
public:
    TProgress(std::ostream& out, bool enabled, int total);
    // Redraws the line.
    void Show(int done, const std::string& current);
    // Erases the line so that other text can be written; Show draws it again.
    void Clear();

    // The line itself, without the carriage return and erase sequences.
    static std::string Line(int done, int total, const std::string& current,
                            std::chrono::steady_clock::duration elapsed);

private:
    std::ostream& Out;
    bool Enabled;
    int Total;
    bool Shown = false;
    std::chrono::steady_clock::time_point Start;
};

} // namespace zv::batch
