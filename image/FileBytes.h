// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The whole content of a file. Throws EInOutError naming the file when it
// cannot be opened or read.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);

// Writes bytes to a new file, or replaces an existing one, whole or not at
// all (TAtomicFile). Throws EInOutError.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

} // namespace zv
