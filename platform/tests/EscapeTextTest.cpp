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

struct TUtf8Case {
    const char* What;
    std::string Text;
    std::string Escaped; // by EscapeInvalidUtf8; EscapeControlCharacters agrees here
};

void PrintTo(const TUtf8Case& c, std::ostream* os) {
    *os << c.What;
}

class InvalidUtf8Test : public testing::TestWithParam<TUtf8Case> {};

// Every character of one to four bytes passes; each byte of anything else
// becomes \xHH on its own, and what follows it is read afresh.
TEST_P(InvalidUtf8Test, BytesThatAreNoCharacterAreWrittenAsHex) {
    const TUtf8Case& c = GetParam();
    EXPECT_EQ(EscapeInvalidUtf8(c.Text), c.Escaped);
    EXPECT_EQ(EscapeControlCharacters(c.Text), c.Escaped);
}

INSTANTIATE_TEST_SUITE_P(Names, InvalidUtf8Test,
                         testing::ValuesIn(std::vector<TUtf8Case>{
                             {"one to four bytes", "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x8c\xb2",
                              "a\xc3\xa4\xe2\x82\xac\xf0\x9f\x8c\xb2"},
                             {"Latin-1 letter", "Gr\xfcn.jpg", "Gr\\xFCn.jpg"},
                             {"stray continuation", "\x80x", "\\x80x"},
                             {"cut at the end", "a\xe2\x82", "a\\xE2\\x82"},
                             {"cut before ASCII", "\xe2\x82z", "\\xE2\\x82z"},
                             {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
                             {"overlong three bytes", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
                             {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                             {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                             {"not a lead byte", "\xff\xfe", "\\xFF\\xFE"},
                         }));

TEST(EscapeTextTest, InvalidUtf8EscapeLeavesControlCharactersAndBackslashes) {
    EXPECT_EQ(EscapeInvalidUtf8("a\tb\n\\c,\"d\"\xff"), "a\tb\n\\c,\"d\"\\xFF");
}

TEST(EscapeTextTest, LastCharactersCountCharactersNotBytes) {
    const std::string umlauts = "\xc3\xa4\xc3\xb6\xc3\xbc"; // three characters, six bytes
    EXPECT_EQ(Utf8CharacterCount(umlauts), 3u);
    EXPECT_EQ(LastUtf8Characters(umlauts, 2), "\xc3\xb6\xc3\xbc");
    EXPECT_EQ(LastUtf8Characters(umlauts, 5), umlauts);
    EXPECT_EQ(LastUtf8Characters("abc", 0), "");
}

} // namespace
} // namespace zv
