// SPDX-License-Identifier: MIT
#pragma once

// What the Windows forms of the platform layer share: names are UTF-8
// throughout the program while Windows' calls take UTF-16, and Windows' error
// codes have their own texts.
#ifdef _WIN32

#include "platform/Errors.h"

#include <filesystem>
#include <string>
#include <system_error>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zv {

inline std::filesystem::path PathOf(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::wstring WidePath(const std::string& path) {
    return PathOf(path).wstring();
}

// The system's text for a GetLastError() code, without its line break.
inline std::string WindowsReason(DWORD error) {
    std::string text = std::system_category().message(int(error));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : text;
}

[[noreturn]] inline void ThrowWindowsError(const std::string& action, const std::string& path,
                                           DWORD error) {
    ThrowInOutError(action, path, WindowsReason(error));
}

} // namespace zv

#endif
