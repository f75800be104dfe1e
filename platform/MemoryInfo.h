// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Bytes the system can give to new work without swapping, or nothing where
// it cannot tell.
std::optional<int64_t> AvailableMemoryBytes();

// The same, read from the text of a Linux /proc/meminfo (its MemAvailable line).
std::optional<int64_t> AvailableMemoryFromMeminfo(const std::string& text);

} // namespace zv
