// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zv {

// text with its control characters written out, so that a name or a message
// stays on one line and one field of whatever it is printed into: TAB, LF
// and CR as \t, \n and \r, every other byte below 32 and DEL as \xHH, and
// the backslash itself as \\ so that the escaping can be undone. Bytes from
// 128 up (UTF-8 names) pass unchanged.
std::string EscapeControlCharacters(std::string_view text);

} // namespace zv
