#pragma once

// Texts the window shows that more than one of its files uses.
namespace zv {

inline constexpr const char* kAppTitle = "Zenvale2";
inline constexpr const char* kCaptionFormat = "Zenvale2 %s";
inline constexpr const char* kClearedOpenness = "--.-%";
inline constexpr const char* kStartOpenness = "---.-%";
inline constexpr const char* kClearedSun = "---- min";
inline constexpr const char* kCrLf = "\r\n";
inline constexpr const char* kTab = "\t";

} // namespace zv
