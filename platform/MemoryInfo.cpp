// SPDX-License-Identifier: MIT
#include "platform/MemoryInfo.h"

#include "platform/Cgroups.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace zv {

namespace {

// A small text file whole; empty when it cannot be read.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return std::string();
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole text must be one non-negative number, apart from trailing blanks and newlines. The
// "max" that cgroup version 2 writes for no limit therefore gives nothing, as does the empty text
// of an unreadable file.
std::optional<int64_t> ParseCount(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    int64_t value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() ||
        value < 0)
        return std::nullopt;
    return value;
}

// The count after name in a file of "name count" lines (memory.stat).
std::optional<int64_t> StatField(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string field;
    std::string count;
    // Compares whole words, so a search for "inactive_file" does not stop at
    // "total_inactive_file".
    while (lines >> field >> count)
        if (field == name)
            return ParseCount(count);
    return std::nullopt;
}

// The kibibytes after a "Name:" line of /proc files (meminfo, status), in bytes.
std::optional<int64_t> KibibyteField(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field, unit;
        int64_t kibibytes = 0;
        // The word read here includes the colon, so callers pass names such as "VmSize:" with it.
        if (!(fields >> field) || field != name)
            continue;
        // The upper bound keeps the multiplication by 1024 within int64_t.
        if (!(fields >> kibibytes >> unit) || unit != "kB" || kibibytes < 0 ||
            kibibytes > INT64_MAX / 1024)
            return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

// An empty least means that no figure is known yet, so the first value is taken as it is.
void KeepLeast(std::optional<int64_t>& least, int64_t value) {
    least = least ? std::min(*least, value) : value;
}

// The names of one cgroup hierarchy's files.
struct TCgroupFiles {
    const char* Limit;
    const char* Usage;
    const char* InactiveFile; // in memory.stat
};

constexpr TCgroupFiles kCgroupV2{"memory.max", "memory.current", "inactive_file"};
constexpr TCgroupFiles kCgroupV1{"memory.limit_in_bytes", "memory.usage_in_bytes",
                                 "total_inactive_file"};

// Limit less usage for the cgroup at path below mount and each one above it
// up to the mount itself (CgroupFolderAndParents).
void CgroupRoom(const std::string& mount, const std::string& path, const TCgroupFiles& files,
                std::optional<int64_t>& least) {
    // Each level is looked at because a limit on a parent group also binds the groups below it.
    for (const std::string& folder : CgroupFolderAndParents(mount, path)) {
        const std::optional<int64_t> limit = ParseCount(ReadText(folder + "/" + files.Limit));
        const std::optional<int64_t> usage = ParseCount(ReadText(folder + "/" + files.Usage));
        // A folder lacking a numeric limit or usage leaves least untouched, rather than counting
        // as no room.
        if (limit && usage) {
            const int64_t reclaimable =
                StatField(ReadText(folder + "/memory.stat"), files.InactiveFile).value_or(0);
            // With a limit of 1000, usage of 900 and 300 reclaimable, 1000 - 600 = 400 is left.
            // The inner bound covers a cache figure above the usage, the outer one usage above the
            // limit.
            KeepLeast(least,
                      std::max<int64_t>(0, *limit - std::max<int64_t>(0, *usage - reclaimable)));
        }
    }
}

// The unified hierarchy's group, and version 1's memory group.
void CgroupsRoom(const TMemorySources& sources, std::optional<int64_t>& least) {
    for (const TCgroupLine& group : ParseProcCgroups(ReadText(sources.Proc + "/self/cgroup"))) {
        // The version 2 line in /proc/self/cgroup has an empty controller list, while version 1
        // lines name theirs. Both kinds can appear on one system, and both then lower the same
        // figure.
        if (group.Controllers.empty())
            CgroupRoom(sources.Cgroups, group.Path, kCgroupV2, least);
        else if (group.Names("memory"))
            CgroupRoom(sources.Cgroups + "/memory", group.Path, kCgroupV1, least);
    }
}

// A limit given in sources takes precedence: a negative one means none, and the system is not
// asked in either case.
std::optional<int64_t> AddressSpaceLimit(const TMemorySources& sources) {
    if (sources.AddressSpaceLimit)
        return *sources.AddressSpaceLimit < 0 ? std::nullopt : sources.AddressSpaceLimit;
#ifndef _WIN32
    rlimit limit{};
    // rlim_cur is the soft limit, the one the kernel enforces. Infinity, or a value int64_t cannot
    // hold, counts as no limit.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur <= rlim_t(INT64_MAX))
        return int64_t(limit.rlim_cur);
#endif
    return std::nullopt;
}

} // namespace

std::optional<int64_t> AvailableMemoryFromMeminfo(const std::string& text) {
    return KibibyteField(text, "MemAvailable:");
}

// Physical starts from MemAvailable, and the cgroups can then only lower it, or supply it when
// meminfo gave nothing. AddressSpace is worked out apart from that and stays empty when there is
// no limit.
TMemoryRoom MemoryRoom(const TMemorySources& sources) {
    TMemoryRoom room;
    room.Physical = AvailableMemoryFromMeminfo(ReadText(sources.Proc + "/meminfo"));
    CgroupsRoom(sources, room.Physical);
    if (const std::optional<int64_t> limit = AddressSpaceLimit(sources)) {
        // If the process size cannot be read it counts as 0, and the figure is then the whole
        // limit.
        const int64_t size =
            KibibyteField(ReadText(sources.Proc + "/self/status"), "VmSize:").value_or(0);
        room.AddressSpace = std::max<int64_t>(0, *limit - size);
    }
    return room;
}

std::optional<int64_t> AvailableMemoryBytes() {
    const TMemoryRoom room = MemoryRoom();
    // Both figures bind at once, so the smaller one holds. If only one is known it is returned,
    // and if neither is, the result is empty, which callers must not take for zero bytes.
    if (room.Physical && room.AddressSpace)
        return std::min(*room.Physical, *room.AddressSpace);
    return room.Physical ? room.Physical : room.AddressSpace;
}

} // namespace zv
