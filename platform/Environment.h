// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace zv {

// Makes Qt Gui run without a display unless the user chose a platform: for
// the batch tool's overlays, the tests and the tools that draw.
void DefaultQtPlatformToOffscreen();

// Whether the stream is an interactive terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// The size of an open file when it is a regular file; nothing for a pipe,
// device or folder, whose size cannot be known before reading.
std::optional<uint64_t> RegularFileSize(std::FILE* file);

} // namespace zv
