// SPDX-License-Identifier: MIT
#include "platform/ScratchName.h"

#include <cstddef>

namespace zv {

namespace {

constexpr size_t kNameMax = 255;
// "." and the longest suffix: ".4294967295.4294967295.100.tmp" with room to spare.
constexpr size_t kSuffixMax = 1 + 1 + 20 + 1 + 10 + 1 + 3 + 4;

// The part of the target's name a scratch name holds.
std::string NamePart(const std::string& targetName) {
    if (targetName.size() + kSuffixMax <= kNameMax)
        return targetName;
    size_t cut = kNameMax - kSuffixMax;
    // Not inside a UTF-8 character, so that the name stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(targetName[cut]) & 0xC0) == 0x80)
        --cut;
    return targetName.substr(0, cut);
}

// Reads a run of digits at pos into value; false when there is none.
bool ReadNumber(const std::string& text, size_t& pos, unsigned long& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 20)
        value = value * 10 + unsigned(text[pos++] - '0');
    return pos > start;
}

} // namespace

std::string ScratchName(const std::string& targetName, unsigned long processId, unsigned counter,
                        unsigned attempt) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // literal added to a temporary string.
    std::string name = ".";
    name += NamePart(targetName);
    for (const unsigned long part :
         {processId, static_cast<unsigned long>(counter), static_cast<unsigned long>(attempt)}) {
        name += '.';
        name += std::to_string(part);
    }
    name += ".tmp";
    return name;
}

std::optional<unsigned long> ScratchNameProcess(const std::string& name,
                                                const std::string& targetName) {
    std::string prefix = ".";
    prefix += NamePart(targetName);
    prefix += '.';
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    size_t pos = prefix.size();
    unsigned long pid = 0;
    unsigned long other = 0;
    if (!ReadNumber(name, pos, pid))
        return std::nullopt;
    for (int i = 0; i < 2; ++i)
        if (pos >= name.size() || name[pos++] != '.' || !ReadNumber(name, pos, other))
            return std::nullopt;
    if (name.compare(pos, std::string::npos, ".tmp") != 0)
        return std::nullopt;
    return pid;
}

} // namespace zv
