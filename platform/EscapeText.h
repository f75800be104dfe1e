// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// text with its control characters written out, so that a name or a message
// stays on one line and one field of whatever it is printed into: TAB, LF
// and CR as \t, \n and \r, every other byte below 32 and DEL as \xHH, and
// the backslash itself as \\ so that the escaping can be undone. UTF-8
// characters pass unchanged; a byte that is not part of a well-formed UTF-8
// character is written \xHH too, so that the result is always valid UTF-8
// (readers that decode a table as UTF-8 would otherwise refuse all of it).
std::string EscapeControlCharacters(std::string_view text);

// Only the bytes that are not well-formed UTF-8, as \xHH; everything else,
// backslashes and control characters included, passes unchanged. For fields
// that a quoting format keeps whole.
std::string EscapeInvalidUtf8(std::string_view text);

// The length of the well-formed UTF-8 character at text[at] (1 to 4), or 0
// when the bytes there are none (a stray continuation byte, an overlong form,
// a surrogate, a code point beyond U+10FFFF or a cut sequence).
size_t Utf8CharacterLength(std::string_view text, size_t at);

// The characters of valid UTF-8 text; the last count of them.
size_t Utf8CharacterCount(std::string_view text);
std::string_view LastUtf8Characters(std::string_view text, size_t count);

} // namespace zv
