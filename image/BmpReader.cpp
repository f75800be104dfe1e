// SPDX-License-Identifier: MIT
#include "image/BmpReader.h"

#include "image/BmpRle.h"
#include "image/ImageLimits.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zv {

namespace {

// Turns the bytes of a BMP file into a 24-bit bitmap of B, G, R pixels with the top row first.
// ReadLayout validates the headers, palette, channel masks and data length, and condenses them
// into a TBmpLayout. DecodeBmp then passes run-length data to CheckBmpRle and DecodeBmpRle, or has
// DecodeRow convert one stored row at a time. DecodeRow checks no bounds itself, so ReadLayout
// must have accepted the file first.
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiRle4 = 2;
constexpr uint32_t BiBitFields = 3;
// The most pixels one byte of run-length data can give: a run of 255 in two
// bytes, rounded up. A file that claims more pixels would be a small file
// asking for a large allocation, and cannot be a photograph.
constexpr int64_t MaxRlePixelsPerByte = 128;
constexpr size_t FileHeaderSize = 14;
constexpr size_t CoreHeaderSize = 12; // the oldest header, 16-bit sizes
constexpr size_t InfoHeaderSize = 40;
constexpr size_t MasksOffset = FileHeaderSize + InfoHeaderSize;

[[noreturn]] void Fail(const std::string& fileName, const std::string& problem) {
    throw EImageError("Cannot read the BMP picture \"" + fileName + "\": " + problem, fileName,
                      problem);
}

// Little-endian, with no bounds check: the caller must already have compared the file size with at
// + 2.
uint32_t U16(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at] | d[at + 1] << 8);
}

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

// One colour channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
class TChannel {
public:
    TChannel() = default;
    // The mask's lowest set bit gives Shift and its span gives Bits: 0x03E0 gives 5 and 5. A zero
    // mask is left out because its trailing-zero count of 32 would be an invalid shift.
    explicit TChannel(uint32_t mask) : Mask(mask) {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            Bits = std::bit_width(mask >> Shift);
        }
    }
    uint8_t Of(uint32_t pixel) const {
        // A channel without a mask reads as 0; going on would divide by (1 << 0) - 1, which is
        // zero.
        if (Bits == 0)
            return 0;
        const uint32_t value = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return uint8_t(value >> (Bits - 8));
        // Scales so that the largest value becomes 255, rounding down: with 5 bits, 31 gives 255
        // and 16 gives 4080 / 31 = 131. Wider channels keep their top 8 bits instead.
        return uint8_t(value * 255 / ((uint32_t(1) << Bits) - 1));
    }

private:
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
};

// What ReadLayout returns has a positive Width and Height, with the stored sign of the height
// moved to TopDown. Stride stays 0 for run-length data, whose rows have no fixed length.
struct TBmpLayout {
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    uint32_t Bpp = 0;
    std::array<uint8_t, 256 * 3> Palette{}; // B, G, R; entries the file lacks stay black
    TChannel Red, Green, Blue;              // 16 and 32 bits per pixel
    uint64_t PixelOffset = 0;
    uint64_t Stride = 0;
    bool Rle = false; // RLE8 or RLE4, by Bpp
};

void ReadPalette(const std::vector<uint8_t>& data, const std::string& fileName, size_t at,
                 size_t entrySize, uint32_t colorsUsed, TBmpLayout& layout) {
    const uint32_t maxColors = uint32_t(1) << layout.Bpp;
    // A count of 0 means the full palette, and a larger one is cut to it, so the copy stays within
    // Palette: at 8 bits, both 0 and 300 give 256. The caller must keep Bpp at 8 or less.
    const uint32_t colors = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    if (data.size() < at + size_t(colors) * entrySize)
        Fail(fileName, "the file is truncated in its palette");
    for (uint32_t i = 0; i < colors; ++i)
        for (int c = 0; c < 3; ++c)
            layout.Palette[i * 3 + c] = data[at + i * entrySize + c];
}

TBmpLayout ReadLayout(const std::vector<uint8_t>& data, const std::string& fileName) {
    if (data.empty())
        Fail(fileName, "the file is empty");
    // The 4 bytes beyond the file header are the header's own size, read below at offset 14.
    if (data.size() < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        Fail(fileName, "not a BMP file");
    TBmpLayout layout;
    layout.PixelOffset = U32(data, 10);
    const size_t headerSize = U32(data, 14);
    if (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize)
        Fail(fileName, "unknown header of " + std::to_string(headerSize) + " bytes");
    if (data.size() < FileHeaderSize + headerSize)
        Fail(fileName, "the file is truncated in its header");
    uint32_t compression = BiRgb;
    uint32_t colorsUsed = 0;
    const bool core = headerSize == CoreHeaderSize;
    if (core) {
        layout.Width = U16(data, 18);
        layout.Height = U16(data, 20);
        layout.Bpp = U16(data, 24);
    } else {
        layout.Width = int32_t(U32(data, 18));
        // The sign is taken from 32 bits and then widened to 64, so negating even -2147483648
        // below does not overflow.
        layout.Height = int32_t(U32(data, 22));
        layout.Bpp = U16(data, 28);
        compression = U32(data, 30);
        colorsUsed = U32(data, 46);
    }
    if (layout.Height < 0) {
        layout.TopDown = true;
        layout.Height = -layout.Height;
    }
    if (layout.Width <= 0 || layout.Height == 0)
        Fail(fileName, "the header declares an empty picture");
    const uint32_t bpp = layout.Bpp;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        Fail(fileName, std::to_string(bpp) + " bits per pixel are not supported");
    // Masks count only at 16 and 32 bits; the same compression value at another depth is refused
    // below as unsupported.
    const bool bitFields = compression == BiBitFields && (bpp == 16 || bpp == 32);
    layout.Rle = compression == BiRle8 || compression == BiRle4;
    if (layout.Rle && bpp != (compression == BiRle8 ? 8u : 4u))
        Fail(fileName, std::string(compression == BiRle8 ? "RLE8" : "RLE4") + " compression with " +
                           std::to_string(bpp) + " bits per pixel");
    // The run-length walk counts rows from the bottom and only moves up.
    if (layout.Rle && layout.TopDown)
        Fail(fileName, "a top-down picture cannot be compressed");
    if (compression != BiRgb && !bitFields && !layout.Rle)
        Fail(fileName, "compression " + std::to_string(compression) + " is not supported");
    // Comes before the size arithmetic below and the casts to int in DecodeBmp, which have no
    // range check of their own.
    CheckDecodedSize(layout.Width, layout.Height, fileName);

    if (bpp <= 8)
        ReadPalette(data, fileName, FileHeaderSize + headerSize, core ? 3 : 4, colorsUsed, layout);
    if (bitFields) {
        // The masks end a header of 52 bytes or more, or follow a 40-byte one.
        if (data.size() < MasksOffset + 12)
            Fail(fileName, "the file is truncated in its colour masks");
        layout.Red = TChannel(U32(data, MasksOffset));
        layout.Green = TChannel(U32(data, MasksOffset + 4));
        layout.Blue = TChannel(U32(data, MasksOffset + 8));
    } else if (bpp == 16) {
        // Five bits a channel; the top bit of the pixel belongs to none and is ignored.
        layout.Red = TChannel(0x7C00);
        layout.Green = TChannel(0x03E0);
        layout.Blue = TChannel(0x001F);
    } else if (bpp == 32) {
        layout.Red = TChannel(0xFF0000);
        layout.Green = TChannel(0x00FF00);
        layout.Blue = TChannel(0x0000FF);
    }

    if (layout.Rle) {
        // An offset at or past the end counts as 0 bytes, which always fails the next test because
        // the picture is not empty. DecodeBmp can therefore subtract the offset from the file size
        // without wrapping.
        const uint64_t compressed =
            layout.PixelOffset < data.size() ? data.size() - layout.PixelOffset : 0;
        if (uint64_t(layout.Width) * uint64_t(layout.Height) >
            compressed * uint64_t(MaxRlePixelsPerByte))
            Fail(fileName, "the file is truncated: " + std::to_string(compressed) +
                               " bytes of compressed pixels cannot hold " +
                               std::to_string(layout.Width) + " x " +
                               std::to_string(layout.Height) + " pixels");
        return layout;
    }
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so Stride is 16
    // while lastRow is 15.
    layout.Stride = (uint64_t(layout.Width) * bpp + 31) / 32 * 4;
    // The last row's padding may be missing; its pixels may not.
    const uint64_t lastRow = (uint64_t(layout.Width) * bpp + 7) / 8;
    const uint64_t needed =
        layout.PixelOffset + layout.Stride * uint64_t(layout.Height - 1) + lastRow;
    if (needed > data.size())
        Fail(fileName, "the file is truncated: its pixels need " + std::to_string(needed) +
                           " bytes, the file has " + std::to_string(data.size()));
    return layout;
}

void DecodeRow(const TBmpLayout& layout, const uint8_t* source, uint8_t* target) {
    const int64_t width = layout.Width;
    switch (layout.Bpp) {
    case 1:
    case 4:
    case 8: {
        const uint32_t bpp = layout.Bpp;
        const uint32_t perByte = 8 / bpp;
        const uint32_t mask = (1u << bpp) - 1;
        for (int64_t x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0. The masked index is below 2^bpp, so it stays inside Palette even where the
            // file gave fewer colours.
            const uint32_t shift = 8 - bpp * (uint32_t(x % perByte) + 1);
            const uint8_t* entry = &layout.Palette[((source[x / perByte] >> shift) & mask) * 3];
            target[0] = entry[0];
            target[1] = entry[1];
            target[2] = entry[2];
            target += 3;
        }
        break;
    }
    case 24:
        // The stored bytes are already in B, G, R order; the row padding is not copied.
        std::copy(source, source + width * 3, target);
        break;
    default: {
        const bool wide = layout.Bpp == 32;
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t pixel = wide ? uint32_t(source[0]) | uint32_t(source[1]) << 8 |
                                              uint32_t(source[2]) << 16 | uint32_t(source[3]) << 24
                                        : uint32_t(source[0]) | uint32_t(source[1]) << 8;
            source += wide ? 4 : 2;
            target[0] = layout.Blue.Of(pixel);
            target[1] = layout.Green.Of(pixel);
            target[2] = layout.Red.Of(pixel);
            target += 3;
        }
        break;
    }
    }
}

} // namespace

void DecodeBmp(const std::vector<uint8_t>& data, const std::string& fileName, TBitmap& target) {
    const TBmpLayout layout = ReadLayout(data, fileName);
    if (layout.Rle) {
        // Only borrows its pointers: data and layout must outlive both passes over the stream.
        const TBmpRle rle{data.data() + layout.PixelOffset,
                          data.size() - layout.PixelOffset,
                          int(layout.Bpp),
                          int(layout.Width),
                          int(layout.Height),
                          layout.Palette.data()};
        // A first pass without a target finds truncated data while the caller's bitmap is still
        // unchanged; only then is it resized and drawn.
        if (const std::string problem = CheckBmpRle(rle); !problem.empty())
            Fail(fileName, problem);
        target.SetSize(int(layout.Width), int(layout.Height));
        DecodeBmpRle(rle, target);
        return;
    }
    target.SetSize(int(layout.Width), int(layout.Height));
    for (int64_t row = 0; row < layout.Height; ++row) {
        // Stored rows run from the bottom unless TopDown is set: with a height of 3, stored row 0
        // goes to y = 2.
        const int64_t y = layout.TopDown ? row : layout.Height - 1 - row;
        DecodeRow(layout, data.data() + layout.PixelOffset + uint64_t(row) * layout.Stride,
                  target.ScanLine(int(y)));
    }
}

} // namespace zv
