// SPDX-License-Identifier: MIT
#include "platform/Cgroups.h"

#include <sstream>

namespace zv {

// Splits the kernel's cgroup listing into controllers and path, and turns a path into the folders
// where a limit may be set. Names() wraps list and name in commas, so "cpu" is found in
// "cpu,cpuacct" but not in "cpuset".
bool TCgroupLine::Names(const std::string& controller) const {
    return ("," + Controllers + ",").find("," + controller + ",") != std::string::npos;
}

std::vector<TCgroupLine> ParseProcCgroups(const std::string& text) {
    std::vector<TCgroupLine> groups;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find(':');
        // Only the first two colons separate fields, so a path may hold more.
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        groups.push_back({line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return groups;
}

// Root "/r" and path "/a/b" give "/r/a/b", "/r/a", "/r", nearest first.
std::vector<std::string> CgroupFolderAndParents(const std::string& root, std::string path) {
    std::vector<std::string> folders;
    while (!path.empty() && path != "/") {
        folders.push_back(root + path);
        const size_t slash = path.rfind('/');
        // A remainder without a slash is erased whole, which ends the loop.
        path.erase(slash == std::string::npos ? 0 : slash);
    }
    folders.push_back(root);
    return folders;
}

} // namespace zv
