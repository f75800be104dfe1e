// SPDX-License-Identifier: MIT
#include "platform/MemoryInfo.h"

#include <fstream>
#include <sstream>

namespace zv {

std::optional<int64_t> AvailableMemoryFromMeminfo(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, unit;
        int64_t kibibytes = 0;
        if (!(fields >> name) || name != "MemAvailable:")
            continue;
        if (!(fields >> kibibytes >> unit) || unit != "kB" || kibibytes < 0 ||
            kibibytes > INT64_MAX / 1024)
            return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

std::optional<int64_t> AvailableMemoryBytes() {
    std::ifstream file("/proc/meminfo");
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return AvailableMemoryFromMeminfo(text.str());
}

} // namespace zv
