// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Where the memory figures are read; tests give folders of their own.
struct TMemorySources {
    std::string Proc = "/proc";             // meminfo, self/cgroup, self/status
    std::string Cgroups = "/sys/fs/cgroup"; // where the cgroup file systems are mounted
    // The address-space limit (RLIMIT_AS) in bytes, -1 for none; empty:
    // asked of the system.
    std::optional<int64_t> AddressSpaceLimit;
};

// What this process may still take, each figure empty where it cannot be
// told or nothing limits it.
struct TMemoryRoom {
    // Without swapping or being killed: the least of the system's
    // MemAvailable and, for the process's memory cgroup and each one above
    // it, its limit less its usage (v2 memory.max and memory.current, v1
    // memory.limit_in_bytes and memory.usage_in_bytes; the inactive file
    // cache, which the kernel takes back first, counted as free).
    std::optional<int64_t> Physical;
    // Before allocations fail: the address-space limit less the process's size.
    std::optional<int64_t> AddressSpace;
};

TMemoryRoom MemoryRoom(const TMemorySources& sources = TMemorySources());

// The least figure of MemoryRoom, or nothing where none can be told.
std::optional<int64_t> AvailableMemoryBytes();

// The available bytes read from the text of a Linux /proc/meminfo (its
// MemAvailable line).
std::optional<int64_t> AvailableMemoryFromMeminfo(const std::string& text);

} // namespace zv
