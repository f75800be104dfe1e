// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"
#include "testsupport/BitmapCompare.h"
#include "testsupport/PlainJpeg.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv::test {

struct TBgr {
    uint8_t B = 0, G = 0, R = 0;
    bool operator==(const TBgr&) const = default;
};

TBgr PixelAt(const TBitmap& bitmap, int x, int y);
void SetPixelAt(TBitmap& bitmap, int x, int y, TBgr colour);

// Deterministic busy colours, different in every channel.
std::unique_ptr<TBitmap> MakeNoise(int width, int height, uint32_t seed);
// Pixels taken from a palette of `colours` distinct colours.
std::unique_ptr<TBitmap> MakePaletted(int width, int height, int colours);
// One pixel per colour along each row, every row alike.
std::unique_ptr<TBitmap> MakeRow(const std::vector<TBgr>& colours, int height = 1);

// An uncompressed BMP file of 1, 4, 8 (palette of the picture's distinct
// colours, which must fit), 24 or 32 bits per pixel.
std::vector<uint8_t> EncodeBmp(const TBitmap& picture, int bitsPerPixel, bool topDown);
void WriteBmp(const std::string& path, const TBitmap& picture, int bitsPerPixel = 24,
              bool topDown = false);
// The same compressed by RLE8 (8 bits) or RLE4 (4 bits), bottom-up: runs of
// three or more alike as encoded runs (at most 255 each), other pixels in
// absolute runs, an end-of-line after every row and the end-of-bitmap mark.
std::vector<uint8_t> EncodeBmpRle(const TBitmap& picture, int bitsPerPixel);
// A BMP header declaring width x height at 24 bits and holding no pixels.
std::vector<uint8_t> BmpHeaderOnly(int32_t width, int32_t height);

// The start of a colour JPEG without tables or data: a frame header (marker
// 0xC0 baseline, 0xC2 progressive) for width x height pixels whose luma has
// the sampling factors lumaSampling (0x22: 4:2:0, 0x11: 4:4:4), and the first
// scan header. Only the header can be read from it.
std::vector<uint8_t> JpegHeaderOnly(uint8_t frameMarker, uint16_t width, uint16_t height,
                                    uint8_t lumaSampling);

// A grayscale JPEG of the given levels, one row; with scans (64 to 694), a
// progressive one of exactly that many scans, each AC coefficient sent in
// successive-approximation passes of its own.
std::vector<uint8_t> EncodeGrayJpeg(const std::vector<uint8_t>& levels, int height, int scans = 0);

} // namespace zv::test
