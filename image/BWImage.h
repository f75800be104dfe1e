// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

// The black/white image as the analyses read it: one byte a pixel, 255 for
// sky and 0 for canopy, rows from the top without padding. A third of a
// 24-bit bitmap's memory; ExpandInto gives the 24-bit form the window and
// the overlays draw on.
class TBWImage {
public:
    TBWImage() = default;
    TBWImage(const TBWImage&) = delete;
    TBWImage& operator=(const TBWImage&) = delete;

    int Width() const { return W; }
    int Height() const { return H; }
    bool Empty() const { return W == 0 || H == 0; }
    int BytesPerLine() const { return W; }
    // Values per pixel, for the circle walk (web/CircleSpans.h).
    static constexpr int PixelWidth() { return 1; }

    // Resizes to width x height, keeping the memory when it is large enough;
    // the content is undefined afterwards. A size of 0 in either direction
    // frees the memory.
    void SetSize(int width, int height);
    void Swap(TBWImage& other);

    // Row y (0 = top); the caller keeps y within the height.
    uint8_t* ScanLine(int y) { return Pixels.get() + ptrdiff_t(y) * W; }
    const uint8_t* ScanLine(int y) const { return Pixels.get() + ptrdiff_t(y) * W; }
    // Whether the point lets light through: sky, or off the image.
    bool IsOpen(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= W || y >= H || ScanLine(y)[x] != 0;
    }

    // Makes target this image in 24 bits: each byte three times.
    void ExpandInto(TBitmap& target) const;

private:
    std::unique_ptr<uint8_t[]> Pixels;
    size_t Capacity = 0;
    int W = 0;
    int H = 0;
};

} // namespace zv
