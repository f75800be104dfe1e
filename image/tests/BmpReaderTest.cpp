// SPDX-License-Identifier: MIT
#include "image/BmpReader.h"
#include "TestImages.h"
#include "platform/Errors.h"

#include <QImage>
#include <gtest/gtest.h>
#include <ostream>

namespace zv::test {
namespace {

// Checks DecodeBmp against BMP bytes built in memory, comparing each decoded pixel with the
// picture or the colours the bytes were made from. Two parameterised suites run encoder output
// through plain and run-length layouts. For streams and headers written by hand, Rle8 and
// TwoPixels take an encoded file, overwrite header fields at their fixed offsets and append their
// own pixel data. The last suite feeds damaged or unsupported files and expects an EImageError
// that carries both the file name and the reason.
struct TBmpVariant {
    int Bpp;
    bool TopDown;
};

void PrintTo(const TBmpVariant& v, std::ostream* os) {
    *os << v.Bpp << " bit " << (v.TopDown ? "top-down" : "bottom-up");
}

class BmpVariantTest : public testing::TestWithParam<TBmpVariant> {};

// 13 pixels wide: every variant's rows need padding, and 1 and 4 bit rows
// end in a partly used byte.
TEST_P(BmpVariantTest, DecodesEveryPixelInPlace) {
    const TBmpVariant v = GetParam();
    // With a palette the picture may hold no more colours than the pixel size can index: 2, 16 or
    // 256 for 1, 4 and 8 bits. Above that, noise gives colours that need no palette.
    const auto picture = v.Bpp <= 8 ? MakePaletted(13, 5, 1 << v.Bpp) : MakeNoise(13, 5, 7);
    TBitmap decoded;
    DecodeBmp(EncodeBmp(*picture, v.Bpp, v.TopDown), "variant.bmp", decoded);
    EXPECT_TRUE(SameImage(decoded, *picture));
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpVariantTest,
                         testing::Values(TBmpVariant{1, false}, TBmpVariant{1, true},
                                         TBmpVariant{4, false}, TBmpVariant{4, true},
                                         TBmpVariant{8, false}, TBmpVariant{8, true},
                                         TBmpVariant{24, false}, TBmpVariant{24, true},
                                         TBmpVariant{32, false}, TBmpVariant{32, true}));

struct TRleVariant {
    int Bpp;
    const char* What;
    int Width, Height;
    int Colours; // 0: bands of growing runs
};

void PrintTo(const TRleVariant& v, std::ostream* os) {
    *os << "RLE" << v.Bpp << " " << v.What;
}

// Row y in runs of 1 + 7 y^2 pixels: single pixels (absolute runs, odd
// counts padded) at the bottom, runs beyond 255 that must be split higher up.
std::unique_ptr<TBitmap> MakeBands(int width, int height, int colours) {
    // At width 700 the colour changes at each pixel for y = 0, every 8 pixels for y = 1 and every
    // 253 for y = 6. Only y = 7 and y = 8, with runs of 344 and 449, go past the 255 that one
    // count byte can hold.
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = (x / (1 + 7 * y * y)) % colours;
            // The second channel, 200 - i, differs for each i below 256 even after it wraps, so no
            // two indexes share a colour and the picture fits a palette of the given size.
            SetPixelAt(*bitmap, x, y, {uint8_t(i * 9), uint8_t(200 - i), uint8_t(i * 5)});
        }
    return bitmap;
}

class BmpRleTest : public testing::TestWithParam<TRleVariant> {};

TEST_P(BmpRleTest, DecodesEveryPixelInPlace) {
    const TRleVariant v = GetParam();
    const int colours = 1 << v.Bpp;
    // A Colours of 0 selects the bands, which use the full palette of the pixel size: 256 colours
    // for RLE8, 16 for RLE4.
    const auto picture = v.Colours > 0 ? MakePaletted(v.Width, v.Height, v.Colours)
                                       : MakeBands(v.Width, v.Height, colours);
    const std::vector<uint8_t> file = EncodeBmpRle(*picture, v.Bpp);
    TBitmap decoded;
    DecodeBmp(file, "rle.bmp", decoded);
    EXPECT_TRUE(SameImage(decoded, *picture));
    // Qt's own BMP reader, independent of both, reads the test's file alike.
    const QImage qt = QImage::fromData(file.data(), int(file.size()), "BMP");
    // QImage is null, with size 0 x 0, when Qt rejects the file, so this stops the test before
    // pixels are read from it.
    ASSERT_EQ(qt.size(), QSize(v.Width, v.Height));
    for (int y = 0; y < v.Height; ++y)
        for (int x = 0; x < v.Width; ++x) {
            const TBgr p = PixelAt(*picture, x, y);
            ASSERT_EQ(qt.pixel(x, y), qRgb(p.R, p.G, p.B)) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpRleTest,
                         testing::Values(TRleVariant{8, "bands", 700, 9, 0},
                                         TRleVariant{4, "bands", 700, 9, 0},
                                         TRleVariant{8, "busy, odd width", 13, 5, 200},
                                         TRleVariant{4, "busy, odd width", 13, 5, 16},
                                         TRleVariant{4, "one column", 1, 7, 16}));

// A hand-made RLE8 stream of a 4 x 3 picture with palette 0, 1, 2.
std::vector<uint8_t> Rle8(int32_t width, int32_t height, const std::vector<uint8_t>& stream,
                          int bpp = 8) {
    // The encoder is run only for its headers and three-entry palette. Everything after byte 66 is
    // cut off, and stream takes its place.
    std::vector<uint8_t> d = EncodeBmpRle(*MakeRow({{1, 2, 3}, {10, 20, 30}, {40, 50, 60}}), 8);
    d.resize(14 + 40 + 3 * 4); // headers and the palette
    for (int i = 0; i < 4; ++i) {
        // Both fields are little-endian 32-bit values. A height of -3 goes in as FD FF FF FF, the
        // negative form that marks a top-down picture.
        d[18 + i] = uint8_t(uint32_t(width) >> (8 * i));
        d[22 + i] = uint8_t(uint32_t(height) >> (8 * i));
    }
    // Pixel size and compression must agree: 8 bits go with compression 1 (RLE8), 4 bits with 2
    // (RLE4). The cases that need a mismatch overwrite one of these bytes afterwards.
    d[28] = uint8_t(bpp);
    d[30] = bpp == 8 ? 1 : 2;
    d.insert(d.end(), stream.begin(), stream.end());
    return d;
}

// Skipped pixels (a delta, the early end) take palette entry 0; a run past
// the row's end is cut there; RLE4 runs alternate their two nibbles.
TEST(BmpReaderTest, RleDeltasEarlyEndsAndNibbles) {
    TBitmap decoded;
    // The stream starts at the bottom row: 2, 1 draws two pixels of entry 1, and 0, 2, 1, 1 moves
    // one right and one up, to column 3. There 3, 2 has room for only one of its three pixels, and
    // 0, 1 ends the picture with the top row untouched.
    DecodeBmp(Rle8(4, 3, {2, 1, 0, 2, 1, 1, 3, 2, 0, 1}), "delta.bmp", decoded);
    const TBgr o{1, 2, 3}, a{10, 20, 30}, b{40, 50, 60};
    // Listed from the top row down, the reverse of the stream's order.
    const std::vector<std::vector<TBgr>> expected = {{o, o, o, o}, {o, o, o, b}, {a, a, o, o}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(decoded, x, y), expected[size_t(y)][size_t(x)]) << x << ", " << y;

    // 0x12 as a run of 5, then 3 absolute nibbles 2, 0, 1 padded to 16 bits,
    // and no end mark after the last row.
    DecodeBmp(Rle8(8, 1, {5, 0x12, 0, 3, 0x20, 0x10}, 4), "nibbles.bmp", decoded);
    // The run of 5 gives 1, 2, 1, 2, 1 and the absolute nibbles give 2, 0, 1, so the sixth pixel
    // is b from the second part and not a continued run.
    const std::vector<TBgr> row = {a, b, a, b, a, b, o, a};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelAt(decoded, x, 0), row[size_t(x)]) << x;
}

// A 2 x 1 picture with a hand-made header: bits per pixel, compression, masks.
std::vector<uint8_t> TwoPixels(uint16_t bpp, uint32_t compression,
                               const std::vector<uint32_t>& masks,
                               const std::vector<uint8_t>& pixels) {
    // Only the 54 header bytes of this file are kept. Its compression field is 0, so writing the
    // low byte below is enough for the small values used here.
    std::vector<uint8_t> d = EncodeBmp(*MakeNoise(2, 1, 1), 24, false);
    d.resize(54);
    d[28] = uint8_t(bpp);
    d[29] = uint8_t(bpp >> 8);
    d[30] = uint8_t(compression);
    for (uint32_t m : masks)
        for (int i = 0; i < 4; ++i)
            d.push_back(uint8_t(m >> (8 * i)));
    // The masks sit between header and pixels, so the pixel offset must move with them: 54 without
    // masks, 66 with three.
    const uint32_t offset = uint32_t(d.size());
    for (int i = 0; i < 4; ++i)
        d[10 + i] = uint8_t(offset >> (8 * i));
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

TEST(BmpReaderTest, ThirtyTwoBitMasksPlaceTheChannels) {
    // Red in the low byte, blue in the third: the reverse of the plain layout.
    TBitmap decoded;
    // The first pixel's bytes 10, 20, 30, 0 form 0x001E140A. The red mask picks 10, green 20 and
    // blue 30, which TBgr lists in reverse.
    DecodeBmp(
        TwoPixels(32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {10, 20, 30, 0, 40, 50, 60, 0}),
        "masks.bmp", decoded);
    EXPECT_EQ(PixelAt(decoded, 0, 0), (TBgr{30, 20, 10}));
    EXPECT_EQ(PixelAt(decoded, 1, 0), (TBgr{60, 50, 40}));
}

TEST(BmpReaderTest, SixteenBitPixelsWidenToEightBits) {
    // 5-6-5 masks: full red, then full green; 5-5-5 plain: full blue, then full red.
    TBitmap masked;
    // The pixels are the little-endian words 0xF800 and 0x07E0. A full field of 31 or 63 must
    // widen to 255, not to the 248 or 252 that a bare shift would leave.
    DecodeBmp(TwoPixels(16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}), "565.bmp",
              masked);
    EXPECT_EQ(PixelAt(masked, 0, 0), (TBgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(masked, 1, 0), (TBgr{0, 255, 0}));
    TBitmap plain;
    // Without masks, compression 0 means 5-5-5: 0x001F is the blue field and 0x7C00 the red one,
    // with the top bit unused.
    DecodeBmp(TwoPixels(16, 0, {}, {0x1F, 0x00, 0x00, 0x7C}), "555.bmp", plain);
    EXPECT_EQ(PixelAt(plain, 0, 0), (TBgr{255, 0, 0}));
    EXPECT_EQ(PixelAt(plain, 1, 0), (TBgr{0, 0, 255}));
}

TEST(BmpReaderTest, ReadsTheOldTwelveByteHeader) {
    // Pixels start at byte 26, after 14 bytes of file header and 12 of picture header, where width
    // and height take two bytes each. The six pixel bytes are followed by two of padding to fill a
    // row of 8.
    const std::vector<uint8_t> d = {'B', 'M', 0, 0, 0, 0, 0, 0,  0, 0, 26, 0, 0, 0, 12, 0, 0,
                                    0,   2,   0, 1, 0, 1, 0, 24, 0, 1, 2,  3, 4, 5, 6,  0, 0};
    TBitmap decoded;
    DecodeBmp(d, "core.bmp", decoded);
    ASSERT_EQ(decoded.Width(), 2);
    EXPECT_EQ(PixelAt(decoded, 0, 0), (TBgr{1, 2, 3}));
    EXPECT_EQ(PixelAt(decoded, 1, 0), (TBgr{4, 5, 6}));
}

struct TBadBmp {
    const char* Name;
    std::vector<uint8_t> Bytes;
    // Text that must occur somewhere in the error message, not the whole message.
    const char* Problem;
};

void PrintTo(const TBadBmp& c, std::ostream* os) {
    *os << c.Name;
}

class BadBmpTest : public testing::TestWithParam<TBadBmp> {};

TEST_P(BadBmpTest, ThrowsNamingFileAndProblem) {
    TBitmap decoded;
    try {
        // FAIL returns from the test when nothing is thrown. An exception of another type passes
        // the handler by and is reported by GoogleTest as a failure.
        DecodeBmp(GetParam().Bytes, "/photos/bad.bmp", decoded);
        FAIL() << "no error";
    } catch (const EImageError& e) {
        EXPECT_NE(std::string(e.what()).find("\"/photos/bad.bmp\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().Problem), std::string::npos) << e.what();
    }
}

std::vector<uint8_t> Truncated() {
    std::vector<uint8_t> d = EncodeBmp(*MakeNoise(10, 10, 3), 24, false);
    // Ten pixels take 30 bytes, padded to 32, so 40 bytes are more than one row and the loss
    // reaches real pixels, not just padding.
    d.resize(d.size() - 40);
    return d;
}

// Takes the file by value, so Small can be reused by many cases. The index at must lie inside d.
std::vector<uint8_t> WithByte(std::vector<uint8_t> d, size_t at, uint8_t value) {
    d[at] = value;
    return d;
}

// Defined before the suite that copies it, because objects of one source file are initialised in
// the order they appear.
const std::vector<uint8_t> Small = EncodeBmp(*MakeNoise(4, 4, 3), 24, false);

// Offsets 18, 28 and 30 hold the width, bits per pixel and compression. RleBomb would need 1.2 GB,
// which is below the 2 GiB limit, so it is the short stream that must get it refused.
// OversizedTopDown uses the lowest 32-bit height, whose magnitude 2147483648 does not fit an int;
// it is written as a subtraction because the literal would not fit either. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBmpTest,
    testing::Values(
        TBadBmp{"Empty", {}, "empty"},
        TBadBmp{"NotBmp",
                {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                "not a BMP file"},
        TBadBmp{"HeaderCut", std::vector<uint8_t>(Small.begin(), Small.begin() + 30),
                "truncated in its header"},
        TBadBmp{"PixelsCut", Truncated(), "truncated"},
        TBadBmp{"TwoBits", WithByte(Small, 28, 2), "2 bits per pixel"},
        TBadBmp{"JpegInside", WithByte(WithByte(Small, 28, 24), 30, 4), "compression 4"},
        TBadBmp{"Rle8WithFourBits", WithByte(Rle8(4, 3, {0, 1}), 28, 4),
                "RLE8 compression with 4 bits per pixel"},
        TBadBmp{"Rle4WithEightBits", WithByte(Rle8(4, 3, {0, 1}), 30, 2),
                "RLE4 compression with 8 bits per pixel"},
        TBadBmp{"Rle8WithTwentyFourBits", WithByte(Rle8(4, 3, {0, 1}), 28, 24),
                "RLE8 compression with 24 bits per pixel"},
        TBadBmp{"RleTopDown", Rle8(4, -3, {0, 1}), "top-down"},
        TBadBmp{"RleCut", Rle8(4, 3, {4, 1, 0, 0, 2}), "truncated in its compressed"},
        TBadBmp{"RleDeltaCut", Rle8(4, 3, {0, 2, 1}), "truncated in its compressed"},
        TBadBmp{"RleAbsoluteCut", Rle8(4, 3, {0, 4, 1, 1}), "truncated in its compressed"},
        // 20000 x 20000 pixels from a few bytes: refused before allocating.
        TBadBmp{"RleBomb", Rle8(20000, 20000, {0, 1}), "cannot hold 20000 x 20000"},
        TBadBmp{"ZeroWidth", WithByte(Small, 18, 0), "empty picture"},
        // 40000 x 30000 x 3 bytes: 3.6 GB, refused before any pixel is read.
        TBadBmp{"Oversized", BmpHeaderOnly(40000, 30000), "2 GiB"},
        TBadBmp{"OversizedTopDown", BmpHeaderOnly(2147483647, -2147483647 - 1),
                "2147483647 x 2147483648"}),
    [](const testing::TestParamInfo<TBadBmp>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
