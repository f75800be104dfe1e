// SPDX-License-Identifier: MIT
#include "image/BmpReader.h"
#include "TestImages.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv::test {
namespace {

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

// A 2 x 1 picture with a hand-made header: bits per pixel, compression, masks.
std::vector<uint8_t> TwoPixels(uint16_t bpp, uint32_t compression,
                               const std::vector<uint32_t>& masks,
                               const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> d = EncodeBmp(*MakeNoise(2, 1, 1), 24, false);
    d.resize(54);
    d[28] = uint8_t(bpp);
    d[29] = uint8_t(bpp >> 8);
    d[30] = uint8_t(compression);
    for (uint32_t m : masks)
        for (int i = 0; i < 4; ++i)
            d.push_back(uint8_t(m >> (8 * i)));
    const uint32_t offset = uint32_t(d.size());
    for (int i = 0; i < 4; ++i)
        d[10 + i] = uint8_t(offset >> (8 * i));
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

TEST(BmpReaderTest, ThirtyTwoBitMasksPlaceTheChannels) {
    // Red in the low byte, blue in the third: the reverse of the plain layout.
    TBitmap decoded;
    DecodeBmp(
        TwoPixels(32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {10, 20, 30, 0, 40, 50, 60, 0}),
        "masks.bmp", decoded);
    EXPECT_EQ(PixelAt(decoded, 0, 0), (TBgr{30, 20, 10}));
    EXPECT_EQ(PixelAt(decoded, 1, 0), (TBgr{60, 50, 40}));
}

TEST(BmpReaderTest, SixteenBitPixelsWidenToEightBits) {
    // 5-6-5 masks: full red, then full green; 5-5-5 plain: full blue, then full red.
    TBitmap masked;
    DecodeBmp(TwoPixels(16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}), "565.bmp",
              masked);
    EXPECT_EQ(PixelAt(masked, 0, 0), (TBgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(masked, 1, 0), (TBgr{0, 255, 0}));
    TBitmap plain;
    DecodeBmp(TwoPixels(16, 0, {}, {0x1F, 0x00, 0x00, 0x7C}), "555.bmp", plain);
    EXPECT_EQ(PixelAt(plain, 0, 0), (TBgr{255, 0, 0}));
    EXPECT_EQ(PixelAt(plain, 1, 0), (TBgr{0, 0, 255}));
}

TEST(BmpReaderTest, ReadsTheOldTwelveByteHeader) {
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
    const char* Problem;
};

void PrintTo(const TBadBmp& c, std::ostream* os) {
    *os << c.Name;
}

class BadBmpTest : public testing::TestWithParam<TBadBmp> {};

TEST_P(BadBmpTest, ThrowsNamingFileAndProblem) {
    TBitmap decoded;
    try {
        DecodeBmp(GetParam().Bytes, "/photos/bad.bmp", decoded);
        FAIL() << "no error";
    } catch (const EImageError& e) {
        EXPECT_NE(std::string(e.what()).find("\"/photos/bad.bmp\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().Problem), std::string::npos) << e.what();
    }
}

std::vector<uint8_t> Truncated() {
    std::vector<uint8_t> d = EncodeBmp(*MakeNoise(10, 10, 3), 24, false);
    d.resize(d.size() - 40);
    return d;
}

std::vector<uint8_t> WithByte(std::vector<uint8_t> d, size_t at, uint8_t value) {
    d[at] = value;
    return d;
}

const std::vector<uint8_t> Small = EncodeBmp(*MakeNoise(4, 4, 3), 24, false);

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBmpTest,
    testing::Values(TBadBmp{"Empty", {}, "empty"},
                    TBadBmp{"NotBmp",
                            {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                            "not a BMP file"},
                    TBadBmp{"HeaderCut", std::vector<uint8_t>(Small.begin(), Small.begin() + 30),
                            "truncated in its header"},
                    TBadBmp{"PixelsCut", Truncated(), "truncated"},
                    TBadBmp{"TwoBits", WithByte(Small, 28, 2), "2 bits per pixel"},
                    TBadBmp{"RunLength", WithByte(WithByte(Small, 28, 8), 30, 1), "compression 1"},
                    TBadBmp{"ZeroWidth", WithByte(Small, 18, 0), "empty picture"},
                    // 40000 x 30000 x 3 bytes: 3.6 GB, refused before any pixel is read.
                    TBadBmp{"Oversized", BmpHeaderOnly(40000, 30000), "2 GiB"},
                    TBadBmp{"OversizedTopDown", BmpHeaderOnly(2147483647, -2147483647 - 1),
                            "2147483647 x 2147483648"}),
    [](const testing::TestParamInfo<TBadBmp>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
