// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

// What -h, --help or --version (before any "--") asks to print, answered before
// the application object exists so that no display is needed; nothing when
// neither is given. Help wins over --version.
std::optional<std::string> HelpOrVersionAnswer(const std::vector<std::string>& args);

// Thrown for arguments the program does not take.
class ECommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The photograph named by the arguments Qt left (at most one; after "--"
// any name is taken as it is), as an absolute path so that its folder and
// settings file do not depend on the working directory; empty when none is
// named. Throws ECommandLineError for an unknown option or a second name.
std::string CommandLinePhoto(const std::vector<std::string>& args);

std::string CommandLineHelp();

// Why the window cannot open, when it is clear before Qt starts: on Linux,
// neither DISPLAY nor WAYLAND_DISPLAY set and no other platform chosen (by
// QT_QPA_PLATFORM or -platform). Qt would otherwise abort with a note about
// its plugins. Nothing where a window can be tried.
std::optional<std::string> NoDisplayReason(const std::vector<std::string>& args);

} // namespace zv
