// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

// Replaces bytes by the whole content of a file. Its memory is reused: a
// caller that reads file after file into one buffer grows it only for a file
// larger than any before. Throws EInOutError naming the file when it cannot
// be opened or read; bytes then holds no particular content.
// beforeRead, when given, is told the file's size once it is open and
// before anything of that size is allocated; when it returns false, the
// buffer's memory is let go first rather than reused.
void ReadFileBytes(const std::string& fileName, std::vector<uint8_t>& bytes,
                   const std::function<bool(int64_t size)>& beforeRead = {});

// Writes bytes to a new file, or replaces an existing one, whole or not at
// all (TAtomicFile). Throws EInOutError.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

} // namespace zv
