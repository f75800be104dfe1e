// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zv {

// The processors this process may use, at least 1: those of its CPU affinity
// (as taskset or a container sets it), fewer when a cgroup's CPU quota allows
// less time than that (rounded up: a quota of 1.5 processors keeps 2 busy).
// Elsewhere than on Linux, the machine's count.
unsigned UsableProcessors();

// The text of a file, or nothing when it cannot be read.
using TReadSystemFile = std::function<std::optional<std::string>(const std::string& path)>;

// The cgroup limit alone, in processors (nothing: no quota), from the text of
// /proc/self/cgroup and the files read by readFile under /sys/fs/cgroup:
// cpu.max (version 2) or cpu.cfs_quota_us and cpu.cfs_period_us (version 1)
// of the process's group and of every group above it, the tightest winning.
std::optional<unsigned> CgroupProcessorLimit(const std::string& procSelfCgroup,
                                             const TReadSystemFile& readFile);

} // namespace zv
