// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

// Bytes of one packed row of width pixels: whole 64-bit words, so that a
// row can be read a word at a time.
inline size_t BWRowBytes(int width) {
    return width <= 0 ? 0 : size_t((int64_t(width) + 63) / 64) * 8;
}

// Packs a row of width bytes (0 for canopy, anything else for sky) into bits:
// pixel x is bit x % 8 of byte x / 8, 1 for sky. Writes all BWRowBytes(width)
// bytes, the padding after the last pixel as 0.
void PackBWRow(const uint8_t* bytes, uint8_t* bits, int width);
// The same without SIMD, as on a processor that has none of the forms above;
// tests compare the two.
void PackBWRowPortable(const uint8_t* bytes, uint8_t* bits, int width);
// Writes the 8 * byteCount pixels of byteCount packed bytes as one byte
// each, 255 for sky and 0 for canopy.
void ExpandBWBytes(const uint8_t* bits, size_t byteCount, uint8_t* bytes);

// The black/white image as the analyses read it: one bit a pixel (1 for sky),
// rows from the top, each padded to whole 64-bit words. An eighth of the
// memory of one byte a pixel, a twenty-fourth of a 24-bit bitmap's; the
// pixels are written a row at a time from one byte a pixel (SetRow), and
// read by IsOpen, as bytes over a span (SpanBytes) or whole in 24 bits
// (ExpandInto).
class TBWImage {
public:
    TBWImage() = default;
    TBWImage(const TBWImage&) = delete;
    TBWImage& operator=(const TBWImage&) = delete;

    int Width() const { return W; }
    int Height() const { return H; }
    bool Empty() const { return W == 0 || H == 0; }
    // Bytes from one packed row to the next.
    size_t BytesPerLine() const { return BWRowBytes(W); }
    // Bytes per pixel of the rows SpanBytes gives, for the circle walk
    // (web/CircleSpans.h).
    static constexpr int PixelWidth() { return 1; }

    // Resizes to width x height, keeping the memory when it is large enough;
    // the content is undefined afterwards. A size of 0 in either direction
    // frees the memory.
    void SetSize(int width, int height);
    void Swap(TBWImage& other);

    // Packed row y (0 = top); the caller keeps y within the height.
    uint8_t* Bits(int y) { return Pixels.get() + ptrdiff_t(y) * ptrdiff_t(BytesPerLine()); }
    const uint8_t* Bits(int y) const {
        return Pixels.get() + ptrdiff_t(y) * ptrdiff_t(BytesPerLine());
    }
    // Writes row y from Width() bytes, 0 for canopy and anything else for sky.
    void SetRow(int y, const uint8_t* bytes) { PackBWRow(bytes, Bits(y), W); }
    // Whether the point lets light through: sky, or off the image.
    bool IsOpen(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= W || y >= H || ((Bits(y)[x >> 3] >> (x & 7)) & 1) != 0;
    }
    // Pixels first .. last of row y (within the image) as one byte each, 255
    // for sky and 0 for canopy, in a buffer of the calling thread that stays
    // valid until its next call of SpanBytes: the rows the circle walk
    // visits (web/CircleSpans.h).
    const uint8_t* SpanBytes(int y, int64_t first, int64_t last) const;

    // Makes target this image in 24 bits: each pixel three bytes of 255 or 0.
    void ExpandInto(TBitmap& target) const;

private:
    std::unique_ptr<uint8_t[]> Pixels;
    size_t Capacity = 0;
    int W = 0;
    int H = 0;
};

// A byte row of the calling thread for one classified row before it is
// packed, at least width bytes, grown only when a wider row comes: the
// classification runs on two threads at once and allocates nothing per
// photograph. Valid until the thread's next call.
uint8_t* ClassifiedRowBuffer(int width);

} // namespace zv
