// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace zv::batch::test {

namespace fs = std::filesystem;

// Helpers that let tests compare the tool's tables and folders: text is cut at a separator, a
// table's second line is taken out as fields, and a folder is read recursively into sorted pairs
// of path and content, so that two such lists can be compared directly.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    // A separator inside the text keeps empty parts, so "a,,b" gives three; empty text gives none.
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

std::vector<std::string> FirstRowFields(const std::string& table) {
    // With no line break, npos + 1 wraps to 0 and the only line is taken.
    const size_t start = table.find('\n') + 1;
    return Split(table.substr(start, table.find('\n', start) - start), '\t');
}

std::vector<std::pair<std::string, std::string>> FolderContent(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> content;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        content.emplace_back(entry.path().string(),
                             entry.is_regular_file() ? ReadFile(entry.path().string()) : "");
    // Directory iteration has no fixed order, so two lists compare equal only once sorted.
    std::sort(content.begin(), content.end());
    return content;
}

} // namespace zv::batch::test
