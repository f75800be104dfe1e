// SPDX-License-Identifier: MIT
#include "platform/Processors.h"

#include "platform/Cgroups.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace zv {

namespace {

// Works out how many processors are worth keeping busy: the hardware count, replaced on Linux by
// the affinity mask's count and then lowered to the tightest cgroup CPU quota.
// CgroupProcessorLimit reads files only through the function it is given, so it can run on
// supplied text. Quotas become processor counts in Processors and are merged by Tighten, with an
// empty optional meaning no limit throughout.
const std::string kCgroupRoot = "/sys/fs/cgroup";

std::optional<long long> ReadCount(const std::string& text) {
    std::istringstream in(text);
    long long value = 0;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

// quota microseconds of every period microseconds: how many processors.
std::optional<unsigned> Processors(long long quota, long long period) {
    if (quota <= 0 || period <= 0)
        return std::nullopt; // -1 (version 1) or nonsense: no limit
    // Rounds up: 150000 of every 100000 gives 249999 / 100000 = 2. The result is never below 1.
    return unsigned(std::max(1LL, (quota + period - 1) / period));
}

// "max 100000" or "150000 100000".
std::optional<unsigned> FromCpuMax(const std::string& text) {
    std::istringstream in(text);
    std::string quota;
    long long period = 0;
    // The quota is read as a word first, because "max", meaning no quota, would fail as a number.
    if (!(in >> quota >> period) || quota == "max")
        return std::nullopt;
    const std::optional<long long> q = ReadCount(quota);
    return q ? Processors(*q, period) : std::nullopt;
}

std::optional<unsigned> FromCfs(const TReadSystemFile& readFile, const std::string& folder) {
    const auto quota = readFile(folder + "/cpu.cfs_quota_us");
    const auto period = readFile(folder + "/cpu.cfs_period_us");
    // Both files are needed for a ratio; a folder without them sets no limit.
    if (!quota || !period)
        return std::nullopt;
    const auto q = ReadCount(*quota);
    const auto p = ReadCount(*period);
    return q && p ? Processors(*q, *p) : std::nullopt;
}

void Tighten(std::optional<unsigned>& limit, std::optional<unsigned> other) {
    // An empty other leaves limit alone, so a group without a quota cannot lift one found earlier.
    if (other && (!limit || *other < *limit))
        limit = other;
}

} // namespace

std::optional<unsigned> CgroupProcessorLimit(const std::string& procSelfCgroup,
                                             const TReadSystemFile& readFile) {
    std::optional<unsigned> limit;
    for (const TCgroupLine& group : ParseProcCgroups(procSelfCgroup)) {
        // An empty controller list marks the version 2 line, whose quota and period share one
        // file; version 1 keeps them in two.
        if (group.Controllers.empty()) {
            for (const std::string& folder : CgroupFolderAndParents(kCgroupRoot, group.Path))
                if (const auto text = readFile(folder + "/cpu.max"))
                    Tighten(limit, FromCpuMax(*text));
        } else if (group.Names("cpu")) {
            // Mounted under its list of controllers, often linked as cpu too.
            for (const std::string& mount :
                 {kCgroupRoot + "/" + group.Controllers, kCgroupRoot + "/cpu"})
                for (const std::string& folder : CgroupFolderAndParents(mount, group.Path))
                    Tighten(limit, FromCfs(readFile, folder));
        }
    }
    return limit;
}

unsigned UsableProcessors() {
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned count = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the call fails, the hardware count stays in force.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        count = unsigned(CPU_COUNT(&set));
    const auto readFile = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    // A quota can only lower the count: 4 processors in the mask with a quota of 8 stay 4. As the
    // limit is at least 1, so is the result.
    if (const auto cgroup = readFile("/proc/self/cgroup"))
        if (const auto limit = CgroupProcessorLimit(*cgroup, readFile))
            count = std::min(count, *limit);
#endif
    return count;
}

} // namespace zv
