// SPDX-License-Identifier: MIT
#include "platform/FilePath.h"

#include <filesystem>
#include <system_error>

namespace zv {

namespace {

// Splits, joins and compares '/'-separated paths as plain text; only FileExists asks the file
// system. The slicing functions rest on two offsets, the start of the name after the last slash
// and the last full stop within that name, so folder part and name part put together give the path
// again.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

size_t ExtensionStart(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // In "a.b/c" the last full stop is at 1 but the name starts at 4, so the file has no
    // extension.
    if (dot == std::string::npos || dot < NameStart(path))
        return std::string::npos;
    return dot;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string ExtractFilePath(const std::string& path) {
    return path.substr(0, NameStart(path));
}

std::string ExtractFileName(const std::string& path) {
    return path.substr(NameStart(path));
}

std::string ExtractFileExt(const std::string& path) {
    const size_t dot = ExtensionStart(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const size_t dot = ExtensionStart(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // With the error_code overload a failed lookup gives false instead of an exception; a
    // directory gives false too.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace zv
