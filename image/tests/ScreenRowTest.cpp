// SPDX-License-Identifier: MIT
#include "image/SamplePicture.h"
#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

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

// Each case with the AVX2 form allowed (where the processor has it) and not.
class ScreenRowTest : public testing::TestWithParam<std::tuple<TScreenCase, bool>> {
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
    std::vector<uint8_t> screen(size_t(width) * 3 + 1, 0xA5);
    ScreenRow(samples.data(), c.Channels, c.MaxValue, c.Sampled ? columns.data() : nullptr, width,
              screen.data());
    const auto shown = [&](uint32_t v) {
        return uint8_t((v * 255 + uint32_t(c.MaxValue) / 2) / uint32_t(c.MaxValue));
    };
    for (int x = 0; x < width; ++x) {
        const int from = c.Sampled ? columns[size_t(x)] : x;
        for (int b = 0; b < 3; ++b) { // blue, green, red
            const int ch = c.Channels == 1 ? 0 : 2 - b;
            ASSERT_EQ(screen[size_t(x) * 3 + b], shown(samples[size_t(from) * c.Channels + ch]))
                << "pixel " << x << " byte " << b;
        }
    }
    EXPECT_EQ(screen.back(), 0xA5); // nothing beyond the row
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
                                          testing::Bool()));

} // namespace
} // namespace zv
