// SPDX-License-Identifier: MIT
#include "image/BWImage.h"
#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zv {
namespace {

// Bytes of every kind the packing must read as sky or canopy: 0, 255, and
// values in between (any value but 0 is sky).
std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t pick = seed >> 28;
        b = pick < 6 ? 0 : pick < 12 ? 255 : uint8_t(seed >> 8);
    }
    return bytes;
}

// A width x height image of noise, row by row through SetRow.
void FillNoise(TBWImage& image, int width, int height, uint32_t seed) {
    image.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        image.SetRow(y, NoiseBytes(size_t(width), seed + uint32_t(y)).data());
}

struct TPackCase {
    int Width;
    int Start; // bytes into the source buffer where the row begins
};

void PrintTo(const TPackCase& c, std::ostream* os) {
    *os << "width " << c.Width << " from byte " << c.Start;
}

class PackBWRowTest : public testing::TestWithParam<TPackCase> {};

// Every kernel (AVX2 where the processor has it, the SSE2 or portable form
// without it, the portable form alone) puts pixel x in bit x % 8 of byte
// x / 8 and writes the row's padding as 0, whatever the width and the
// alignment of the row.
TEST_P(PackBWRowTest, EveryKernelPacksEachPixelIntoItsBitAndClearsThePadding) {
    const TPackCase c = GetParam();
    const std::vector<uint8_t> source = NoiseBytes(size_t(c.Start + c.Width), uint32_t(c.Width));
    const uint8_t* bytes = source.data() + c.Start;
    const size_t rowBytes = BWRowBytes(c.Width);
    ASSERT_EQ(rowBytes % 8, 0u);
    ASSERT_GE(rowBytes * 8, size_t(c.Width));
    ASSERT_LT(rowBytes * 8, size_t(c.Width) + 64);
    const auto check = [&](const char* kernel, void (*pack)(const uint8_t*, uint8_t*, int)) {
        std::vector<uint8_t> bits(rowBytes + 1, 0xA5); // one byte beyond the row
        pack(bytes, bits.data(), c.Width);
        for (int x = 0; x < c.Width; ++x)
            ASSERT_EQ((bits[size_t(x) >> 3] >> (x & 7)) & 1, bytes[x] != 0 ? 1 : 0)
                << kernel << ", pixel " << x;
        for (size_t i = size_t(c.Width); i < rowBytes * 8; ++i)
            ASSERT_EQ((bits[i >> 3] >> (i & 7)) & 1, 0) << kernel << ", padding bit " << i;
        EXPECT_EQ(bits[rowBytes], 0xA5) << kernel << " wrote beyond the row";
    };
    check("chosen", PackBWRow);
    Avx2KernelsAllowed() = false;
    check("without AVX2", PackBWRow);
    Avx2KernelsAllowed() = true;
    check("portable", PackBWRowPortable);
}

INSTANTIATE_TEST_SUITE_P(WidthsAndStarts, PackBWRowTest,
                         testing::ValuesIn(std::vector<TPackCase>{{1, 0},
                                                                  {7, 1},
                                                                  {8, 0},
                                                                  {9, 3},
                                                                  {15, 0},
                                                                  {16, 1},
                                                                  {17, 0},
                                                                  {31, 5},
                                                                  {32, 0},
                                                                  {33, 1},
                                                                  {63, 0},
                                                                  {64, 7},
                                                                  {65, 0},
                                                                  {100, 3},
                                                                  {129, 1},
                                                                  {6001, 2}}));

// IsOpen reads each pixel's bit and, off the image on every side, says open;
// ExpandInto gives each pixel three bytes of 255 or 0.
TEST(BWImage, ReadsEachPixelAndOffTheImageAsOpenAndExpandsToThreeBytes) {
    for (const auto& [width, height] : {std::pair{1, 1}, {5, 3}, {64, 2}, {70, 4}}) {
        TBWImage image;
        FillNoise(image, width, height, 7);
        TBitmap wide;
        image.ExpandInto(wide);
        ASSERT_EQ(wide.Width(), width);
        ASSERT_EQ(wide.Height(), height);
        for (int y = 0; y < height; ++y) {
            const std::vector<uint8_t> row = NoiseBytes(size_t(width), 7 + uint32_t(y));
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(image.IsOpen(x, y), row[size_t(x)] != 0) << x << "," << y;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(wide.ScanLine(y)[x * 3 + c], row[size_t(x)] != 0 ? 255 : 0)
                        << x << "," << y;
            }
        }
        for (const auto& [x, y] : {std::pair{-1, 0},
                                   {width, 0},
                                   {0, -1},
                                   {0, height},
                                   {width - 1, height},
                                   {-1, height - 1}})
            EXPECT_TRUE(image.IsOpen(x, y)) << width << " x " << height << ": " << x << "," << y;
    }
}

// Every span of a row, at any start and end within a byte or across words,
// reads as the row's pixels in bytes of 255 or 0, with the AVX2 expansion
// and without it.
TEST(BWImage, SpanBytesGiveThePixelsOfAnySpan) {
    constexpr int kWidth = 141;
    TBWImage image;
    FillNoise(image, kWidth, 3, 11);
    for (int pass = 0; pass < 6; ++pass) {
        const int y = pass % 3;
        Avx2KernelsAllowed() = pass < 3;
        const std::vector<uint8_t> row = NoiseBytes(kWidth, 11 + uint32_t(y));
        for (int first = 0; first < kWidth; ++first)
            for (int last = first; last < kWidth; last += 1 + last % 5) {
                const uint8_t* span = image.SpanBytes(y, first, last);
                for (int x = first; x <= last; ++x)
                    ASSERT_EQ(span[x - first], row[size_t(x)] != 0 ? 255 : 0)
                        << "row " << y << ", span " << first << ".." << last << ", pixel " << x
                        << (pass < 3 ? "" : ", without AVX2");
            }
    }
    Avx2KernelsAllowed() = true;
}

TEST(BWImage, KeepsItsMemoryWhenSmallerAndFreesItAtZero) {
    TBWImage image;
    image.SetSize(640, 32);
    EXPECT_EQ(image.BytesPerLine(), 80u);
    const uint8_t* first = image.Bits(0);
    image.SetSize(65, 16);
    EXPECT_EQ(image.Bits(0), first);
    EXPECT_EQ(image.BytesPerLine(), 16u);
    EXPECT_EQ(image.Bits(1) - image.Bits(0), 16);
    TBWImage other;
    image.Swap(other);
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(other.Bits(0), first);
    other.SetSize(0, 7);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(other.Height(), 0);
}

} // namespace
} // namespace zv
