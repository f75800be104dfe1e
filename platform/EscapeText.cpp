// SPDX-License-Identifier: MIT
#include "platform/EscapeText.h"

namespace zv {

namespace {

// Walks text one UTF-8 character at a time and writes out the bytes a reader could not take.
// Escape() is the loop both public escapers share: ASCII bytes go to the caller's function, longer
// well-formed characters are copied whole, and other bytes become \xHH. Utf8CharacterLength()
// decides what is well formed, while the counting functions rely on valid text and look only for
// continuation bytes.
void AppendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

template <typename TAscii> std::string Escape(std::string_view text, TAscii ascii) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 128) {
            ascii(out, text[i]);
            ++i;
        } else if (const size_t length = Utf8CharacterLength(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // One byte is consumed, so reading resumes at the very next one: E2 82 41 becomes
            // \xE2\x82A.
            AppendHexByte(out, byte);
            ++i;
        }
    }
    return out;
}

} // namespace

// The caller must keep at below text.size(), since the lead byte is read unchecked.
size_t Utf8CharacterLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The second byte's range excludes the overlong forms, the surrogates
    // (after 0xED) and the code points beyond U+10FFFF (after 0xF4).
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so the second byte is read only if it exists.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = at + 2; i < at + length; ++i)
        if (!IsContinuation(byte(i)))
            return 0;
    return length;
}

std::string EscapeControlCharacters(std::string_view text) {
    return Escape(text, [](std::string& out, char c) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Escape() passes only bytes below 128, so c is not negative even where char is
            // signed.
            if (c < 32 || c == 127)
                AppendHexByte(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
    });
}

// Backslashes stay as they are, so a written-out byte cannot be told from the same four characters
// in the input.
std::string EscapeInvalidUtf8(std::string_view text) {
    return Escape(text, [](std::string& out, char c) { out += c; });
}

size_t Utf8CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

std::string_view LastUtf8Characters(std::string_view text, size_t count) {
    size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        // Going backwards, a character is complete once its first byte is reached; a count beyond
        // the text's length returns all of it.
        if (!IsContinuation(static_cast<unsigned char>(text[start])))
            --count;
    }
    return text.substr(start);
}

} // namespace zv
