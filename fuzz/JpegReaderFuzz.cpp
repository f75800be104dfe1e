// SPDX-License-Identifier: MIT
// Any bytes as a JPEG file: the reader either decodes them or throws its
// EImageError; nothing else (no crash, no sanitizer report) may happen.

#include "image/JpegReader.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Larger declared pictures are refused here only to keep the fuzzer within
// its memory limit; the reader's own limit is far above it.
constexpr int64_t kMaxFuzzPixels = int64_t(1) << 22;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const zv::TJpegSize jpeg = zv::ReadJpegHeader(bytes, "fuzz.jpg");
        if (int64_t(jpeg.Width) * jpeg.Height > kMaxFuzzPixels)
            return 0;
        zv::TBitmap full;
        zv::DecodeJpeg(bytes, "fuzz.jpg", full, jpeg.Width, jpeg.Height);
        // The reduced path decodes through a one-row buffer.
        zv::TBitmap reduced;
        zv::DecodeJpeg(bytes, "fuzz.jpg", reduced, (jpeg.Width + 1) / 2, (jpeg.Height + 2) / 3);
    } catch (const zv::EImageError&) {
    }
    return 0;
}
