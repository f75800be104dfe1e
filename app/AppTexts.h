// SPDX-License-Identifier: MIT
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

// The exposure bars' hints; the window adds each bar's current value.
inline constexpr const char* kThresholdHint = "Change exposure";
inline constexpr const char* kRedHint = "Change contribution of Red component";
inline constexpr const char* kGreenHint = "Change contribution of Green component";
inline constexpr const char* kBlueHint = "Change contribution of Blue component";

} // namespace zv
