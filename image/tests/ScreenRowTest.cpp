// SPDX-License-Identifier: MIT
#include "image/SamplePicture.h"
#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zv {
namespace {

struct TScreenCase {
    int Channels;
    int MaxValue;
    bool Sampled; // every other column, from the right, through a table
    int Width;    // pixels, or 0: one for every level
};

// Each case with the AVX2 form allowed (where the processor has it) and not,
// written as a row of a picture that stays in the cache and as one that
// goes past it.
class ScreenRowTest : public testing::TestWithParam<std::tuple<TScreenCase, bool, bool>> {
    void SetUp() override { Avx2KernelsAllowed() = std::get<1>(GetParam()); }
    void TearDown() override { Avx2KernelsAllowed() = true; }
};

// Every level of the scale, in each channel, against the rounding that the
// screen's 8-bit picture has always shown: round(v * 255 / max), halves up.
TEST_P(ScreenRowTest, EveryLevelShowsRounded) {
    const TScreenCase c = std::get<0>(GetParam());
    const int levels = c.MaxValue + 1;
    const int pixels = c.Width > 0 ? c.Width : levels;
    std::vector<uint16_t> samples(size_t(pixels) * c.Channels);
    for (int x = 0; x < pixels; ++x)
        for (int ch = 0; ch < c.Channels; ++ch) // red, green, blue: each its own level
            samples[size_t(x) * c.Channels + ch] = uint16_t((x * 7 + ch * 101) % levels);
    std::vector<int> columns;
    for (int x = pixels - 1; x >= 0; x -= 2)
        columns.push_back(x);
    const int width = c.Sampled ? int(columns.size()) : pixels;
    const auto shown = [&](uint32_t v) {
        return uint8_t((v * 255 + uint32_t(c.MaxValue) / 2) / uint32_t(c.MaxValue));
    };
    // Rows starting anywhere within 16 bytes, as a picture's rows do.
    for (const size_t offset : {0, 1, 6, 11}) {
        std::vector<uint8_t> screen(offset + size_t(width) * 3 + 1, 0xA5);
        ScreenRow(samples.data(), c.Channels, c.MaxValue, c.Sampled ? columns.data() : nullptr,
                  width, screen.data() + offset, std::get<2>(GetParam()));
        for (int x = 0; x < width; ++x) {
            const int from = c.Sampled ? columns[size_t(x)] : x;
            for (int b = 0; b < 3; ++b) { // blue, green, red
                const int ch = c.Channels == 1 ? 0 : 2 - b;
                ASSERT_EQ(screen[offset + size_t(x) * 3 + b],
                          shown(samples[size_t(from) * c.Channels + ch]))
                    << "pixel " << x << " byte " << b << ", row at " << offset;
            }
        }
        EXPECT_EQ(screen.back(), 0xA5); // nothing beyond the row
        EXPECT_TRUE(std::all_of(screen.begin(), screen.begin() + ptrdiff_t(offset),
                                [](uint8_t v) { return v == 0xA5; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenRowTest,
                         testing::Combine(testing::ValuesIn(std::vector<TScreenCase>{
                                              {1, 65535, false, 0},
                                              {3, 65535, false, 0},
                                              {1, 65535, true, 0},
                                              {3, 65535, true, 0},
                                              {1, 255, false, 0},
                                              {3, 255, false, 0},
                                              {3, 255, true, 0},
                                              {1, 65535, false, 263},
                                              {3, 65535, false, 263},
                                              {3, 255, false, 7}}),
                                          testing::Bool(), testing::Bool()));

// Streamed samples are memcpy's, whatever the alignment of either end.
TEST(StreamSamplesTest, CopiesAsMemcpyDoesAtAnyAlignment) {
    std::vector<uint16_t> from(1100), to(1100);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = uint16_t(i * 40503u);
    for (const size_t count : {0, 1, 7, 8, 9, 63, 1000})
        for (size_t toAt = 0; toAt < 8; ++toAt)
            for (const size_t fromAt : {0, 3}) {
                std::fill(to.begin(), to.end(), 0xBEEF);
                StreamSamples(from.data() + fromAt, count, to.data() + toAt);
                for (size_t i = 0; i < to.size(); ++i) {
                    const bool copied = i >= toAt && i < toAt + count;
                    ASSERT_EQ(to[i], copied ? from[i - toAt + fromAt] : 0xBEEF)
                        << count << " samples to " << toAt << " from " << fromAt << ", at " << i;
                }
            }
}

} // namespace
} // namespace zv
