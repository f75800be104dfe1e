// SPDX-License-Identifier: MIT
#include "platform/EscapeText.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(EscapeTextTest, ControlCharactersAndBackslashAreWrittenOut) {
    using namespace std::string_literals;
    EXPECT_EQ(EscapeControlCharacters("plain name.jpg"), "plain name.jpg");
    EXPECT_EQ(EscapeControlCharacters("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(EscapeControlCharacters("nul\0here"s), "nul\\x00here");
    EXPECT_EQ(EscapeControlCharacters("\x1b[31m\x7f"), "\\x1B[31m\\x7F");
    EXPECT_EQ(EscapeControlCharacters("Gr\xc3\xbcn.jpg"), "Gr\xc3\xbcn.jpg"); // UTF-8 stays
}

} // namespace
} // namespace zv
