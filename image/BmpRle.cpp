// SPDX-License-Identifier: MIT
#include "image/BmpRle.h"

#include <algorithm>

namespace zv {

namespace {

// Walks the compressed stream; with a target, writes the pixels too. Returns
// false when the data ends before the picture does.
bool Walk(const TBmpRle& rle, TBitmap* target) {
    const uint8_t* in = rle.Data;
    const uint8_t* const end = rle.Data + rle.Size;
    const bool four = rle.IndexBits == 4;
    int x = 0;
    int row = 0; // from the bottom
    uint8_t* line = target ? target->ScanLine(rle.Height - 1) : nullptr;
    const auto moveTo = [&](int newX, int newRow) {
        x = newX;
        row = newRow;
        if (target && row < rle.Height)
            line = target->ScanLine(rle.Height - 1 - row);
    };
    const auto put = [&](uint8_t index) {
        if (x < rle.Width && line) {
            const uint8_t* entry = rle.Palette + size_t(index) * 3;
            uint8_t* pixel = line + size_t(x) * 3;
            pixel[0] = entry[0];
            pixel[1] = entry[1];
            pixel[2] = entry[2];
        }
        ++x;
    };
    while (row < rle.Height) {
        // Data that ends with the last row complete lacks only its end mark.
        if (end - in < 2)
            return row == rle.Height - 1 && x >= rle.Width;
        const uint8_t count = in[0];
        const uint8_t value = in[1];
        in += 2;
        if (count > 0) {
            // An encoded run: one index, or two alternating nibbles.
            for (int i = 0; i < count; ++i)
                put(four ? uint8_t(i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            moveTo(0, row + 1);
            break;
        case 1: // end of bitmap
            return true;
        case 2: // delta: right and up
            if (end - in < 2)
                return false;
            moveTo(x + in[0], row + in[1]);
            in += 2;
            break;
        default: { // value indices as they are, padded to 16 bits
            const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
            const size_t padded = (bytes + 1) / 2 * 2;
            if (size_t(end - in) < bytes)
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? uint8_t(i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 15) : in[i]);
            in += std::min(padded, size_t(end - in));
            break;
        }
        }
        // A delta far to the right goes on counting; only x < Width is drawn.
        if (x > rle.Width)
            x = rle.Width;
    }
    return true;
}

} // namespace

std::string CheckBmpRle(const TBmpRle& rle) {
    if (!Walk(rle, nullptr))
        return "the file is truncated in its compressed pixels";
    return {};
}

void DecodeBmpRle(const TBmpRle& rle, TBitmap& target) {
    for (int y = 0; y < rle.Height; ++y) {
        uint8_t* line = target.ScanLine(y);
        for (int x = 0; x < rle.Width; ++x)
            std::copy(rle.Palette, rle.Palette + 3, line + size_t(x) * 3);
    }
    Walk(rle, &target);
}

} // namespace zv
