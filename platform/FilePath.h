// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv {

// Path helpers with the desktop library's conventions, for '/' separated paths.

// Folder part of a path, with its trailing separator ("" when there is none).
std::string ExtractFilePath(const std::string& path);
// File name part of a path.
std::string ExtractFileName(const std::string& path);
// The extension: the text from the last full stop after the last separator,
// the full stop included; "" when the file name has no full stop.
std::string ExtractFileExt(const std::string& path);
// The path with its extension replaced by ext (which includes its full stop).
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// Case-insensitive comparison for the letters a to z only.
bool SameTextAscii(const std::string& a, const std::string& b);
bool FileExists(const std::string& path);

} // namespace zv
