// SPDX-License-Identifier: MIT
// Any bytes as a BMP file: the reader either decodes them or throws its
// EImageError; nothing else (no crash, no sanitizer report) may happen.

#include "image/BmpReader.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        zv::TBitmap picture;
        zv::DecodeBmp(bytes, "fuzz.bmp", picture);
    } catch (const zv::EImageError&) {
    }
    return 0;
}
