// SPDX-License-Identifier: MIT
// Any bytes as a PNG file: the reader either decodes them or throws its
// EImageError; nothing else (no crash, no sanitizer report) may happen.

#include "image/PngReader.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        uint64_t sum = 0;
        auto sink = [&sum](int, const uint16_t* samples) { sum += samples[0]; };
        zv::DecodePng(bytes, "fuzz.png", sink);
    } catch (const zv::EImageError&) {
    }
    return 0;
}
