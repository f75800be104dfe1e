// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

// The run-length compressed pixels of a BMP file (RLE8 with 8 bits per
// index, RLE4 with 4), bottom-up as the format stores them.
struct TBmpRle {
    const uint8_t* Data = nullptr; // from the pixel offset to the end of the file
    size_t Size = 0;
    int IndexBits = 8; // 8 or 4
    int Width = 0;
    int Height = 0;
    const uint8_t* Palette = nullptr; // 256 entries of B, G, R
};

// Why the compressed pixels cannot be decoded (data that ends before the
// end-of-bitmap mark and before the last row is complete), or an empty text.
// Decodes nothing: DecodeBmpRle is called only once this found no fault, so
// that a bad file leaves the target as it was.
std::string CheckBmpRle(const TBmpRle& rle);

// Decodes into target, already Width x Height. Pixels that the data skips
// (by a delta or an early end) take palette entry 0, and a run that goes
// beyond its row's end is cut there.
void DecodeBmpRle(const TBmpRle& rle, TBitmap& target);

} // namespace zv
