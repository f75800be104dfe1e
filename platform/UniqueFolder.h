// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv {

// Creates a new folder named pattern with its trailing "XXXXXX" replaced by
// a text that no folder there has yet, as mkdtemp does, and stores that name
// in pattern. False when it cannot (errno, or GetLastError() on Windows,
// says why).
bool MakeUniqueFolder(std::string& pattern);

} // namespace zv
