// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef ZV_VERSION
// Interprets the program's arguments and environment without printing or exiting: the functions
// return text or throw, and the caller acts on it. The help, version and display answers work on
// the full arguments before Qt starts, while CommandLinePhoto needs those Qt left, or it would
// refuse Qt's own options. A build that doesn't define the version reports "unknown".
#define ZV_VERSION "unknown"
#endif

namespace zv {

std::optional<std::string> HelpOrVersionAnswer(const std::vector<std::string>& args) {
    // Words after "--" are names, so "-- --help" asks for nothing here and CommandLinePhoto takes
    // "--help" as the photograph.
    const auto end = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), end, "--help") != end || std::find(args.begin(), end, "-h") != end)
        return CommandLineHelp();
    if (std::find(args.begin(), end, "--version") != end)
        return std::string("zenvale2 ") + ZV_VERSION + "\n";
    return std::nullopt;
}

// The arguments must not include the program's name, which would be taken as the photograph.
std::string CommandLinePhoto(const std::vector<std::string>& args) {
    std::string photo;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            throw ECommandLineError("unknown option " + arg);
        } else if (!photo.empty()) {
            throw ECommandLineError("one photograph at a time: " + arg);
        } else if (arg.empty()) {
            // Refused because an empty result means that no photograph was named.
            throw ECommandLineError("empty photograph name");
        } else {
            photo = std::filesystem::absolute(arg).string();
        }
    }
    return photo;
}

std::string CommandLineHelp() {
    return "Usage: zenvale2 [PHOTO]\n"
           "Opens the window for analysing hemispherical photographs; PHOTO (.jpg, .bmp)\n"
           "is loaded at start as Load Image would load it.\n"
           "\n"
           "  -h, --help   show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Qt's own options (such as -platform or -style) are taken too.\n";
}

std::optional<std::string> NoDisplayReason(const std::vector<std::string>& args) {
#if defined(__linux__)
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"))
        return std::nullopt;
    if (std::find(args.begin(), args.end(), "-platform") != args.end())
        return std::nullopt;
    return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set. The window "
                       "needs one (QT_QPA_PLATFORM=offscreen runs it unseen); zenvale2-batch "
                       "analyses photographs without one.");
#else
    (void)args;
    return std::nullopt;
#endif
}

} // namespace zv
