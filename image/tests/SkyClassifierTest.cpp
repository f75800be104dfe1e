// SPDX-License-Identifier: MIT
#include "image/SkyClassifier.h"
#include "platform/CpuFeatures.h"
#include "platform/Extended.h"
#include "testsupport/GuardedMemory.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>

namespace zv::test {
namespace {

struct TParams {
    double Threshold, Red, Green, Blue;
};

TBW_Info Info(const TParams& p) {
    TBW_Info info;
    info.SetValues(p.Threshold, p.Red, p.Green, p.Blue);
    return info;
}

void PrintTo(const TParams& p, std::ostream* os) {
    os->precision(17);
    *os << "t=" << p.Threshold << " wR=" << p.Red << " wG=" << p.Green << " wB=" << p.Blue;
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct TLevelCase {
    TParams Params;
    double Level;
};

void PrintTo(const TLevelCase& c, std::ostream* os) {
    PrintTo(c.Params, os);
}

class ThresholdLevelTest : public testing::TestWithParam<TLevelCase> {};

TEST_P(ThresholdLevelTest, TruncatesTheExtendedProduct) {
    const double level = ThresholdLevel(Info(GetParam().Params));
    if (std::isnan(GetParam().Level))
        EXPECT_TRUE(std::isnan(level));
    else
        EXPECT_EQ(level, GetParam().Level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ThresholdLevelTest,
    testing::Values(TLevelCase{{0.5, 1, 1, 1}, 382}, TLevelCase{{0.5, 0, 0, 1}, 127},
                    TLevelCase{{1.0, 1, 1, 1}, 765}, TLevelCase{{0.0, 1, 1, 1}, 0},
                    TLevelCase{{0.5, 0, 0, 0}, 0},
                    // 0.6 and 128/255 lie just below their decimal values, 0.2 just above.
                    TLevelCase{{0.6, 1, 1, 1}, 458}, TLevelCase{{0.5, 128.0 / 255, 1, 1}, 318},
                    TLevelCase{{0.2, 1, 1, 1}, 153},
                    // Truncation is toward zero for negative products too.
                    TLevelCase{{-0.5, 1, 1, 1}, -382},
                    // Beyond the double range: infinite, never an integer conversion.
                    TLevelCase{{1e308, 1e308, 1e308, 1e308}, Inf},
                    TLevelCase{{NaN, 1, 1, 1}, NaN}));

// Bar settings (position / 1000 and position / 255, as the exposure bars give
// them) whose 64-bit product rounds up onto an integer: a type with more
// precision stays below it and gives a level one lower.
INSTANTIATE_TEST_SUITE_P(
    BarSettings, ThresholdLevelTest,
    testing::Values(TLevelCase{{200 / 1000.0, 0, 0, 85 / 255.0}, 17},
                    TLevelCase{{400 / 1000.0, 0, 0, 170 / 255.0}, 68},
                    TLevelCase{{100 / 1000.0, 170 / 255.0, 170 / 255.0, 170 / 255.0}, 51},
                    TLevelCase{{800 / 1000.0, 0, 85 / 255.0, 0}, 68},
                    TLevelCase{{800 / 1000.0, 170 / 255.0, 0, 0}, 136}));

#if LDBL_MANT_DIG == 64
// The exact type gives the processor's levels and sums: every threshold
// position with equal weights, one weight alone, and random bar triples.
TEST(ExactTypeTest, LevelsAndSumsEqualTheProcessorsExtendedType) {
    std::mt19937 random(11);
    std::vector<TParams> weights;
    for (int w = 0; w < 256; ++w) {
        const double v = w / 255.0;
        weights.push_back({0, v, v, v});
        weights.push_back({0, v, 0, 0});
        weights.push_back({0, 0, v, 0});
        weights.push_back({0, 0, 0, v});
    }
    for (int i = 0; i < 500; ++i)
        weights.push_back(
            {0, (random() % 256) / 255.0, (random() % 256) / 255.0, (random() % 256) / 255.0});
    for (int position = 0; position <= 1000; ++position)
        for (TParams p : weights) {
            p.Threshold = position / 1000.0;
            const TBW_Info info = Info(p);
            ASSERT_EQ(ThresholdLevelIn<TExtended>(info), ThresholdLevelIn<long double>(info))
                << testing::PrintToString(p);
        }
    for (int i = 0; i < 200000; ++i) {
        const TBW_Info info = Info(weights[random() % weights.size()]);
        const uint8_t b = uint8_t(random()), g = uint8_t(random()), r = uint8_t(random());
        ASSERT_EQ(WeightedSumIn<TExtended>(info, b, g, r),
                  WeightedSumIn<long double>(info, b, g, r));
    }
}
#endif

struct TPixelCase {
    TParams Params;
    uint8_t R, G, B;
    bool Sky;
};

void PrintTo(const TPixelCase& c, std::ostream* os) {
    PrintTo(c.Params, os);
    *os << " R" << int(c.R) << " G" << int(c.G) << " B" << int(c.B);
}

class SkyPixelTest : public testing::TestWithParam<TPixelCase> {};

TEST_P(SkyPixelTest, SkyOnlyWhenTheSumExceedsTheLevel) {
    const TPixelCase& c = GetParam();
    const TSkyClassifier classifier(Info(c.Params));
    EXPECT_EQ(classifier.IsSkyDirect(c.B, c.G, c.R), c.Sky);
    EXPECT_EQ(classifier.IsSky(c.B, c.G, c.R), c.Sky);
}

constexpr TParams Defaults{0.5, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Pixels, SkyPixelTest,
    testing::Values(
        TPixelCase{Defaults, 150, 120, 100, false}, TPixelCase{Defaults, 140, 150, 200, true},
        TPixelCase{Defaults, 183, 100, 100, true},  // sum 383
        TPixelCase{Defaults, 182, 100, 100, false}, // sum 382 = level
        TPixelCase{{0.5, 0, 0, 1}, 250, 250, 120, false},
        TPixelCase{{0.5, 0, 0, 1}, 0, 0, 128, true}, TPixelCase{{0, 1, 1, 1}, 0, 0, 0, false},
        TPixelCase{{0, 1, 1, 1}, 0, 0, 1, true}, TPixelCase{{1, 1, 1, 1}, 255, 255, 255, false},
        TPixelCase{{0.5, 0, 0, 0}, 255, 255, 255, false},
        TPixelCase{{0.6, 1, 1, 1}, 159, 150, 150, true},          // sum 459
        TPixelCase{{0.6, 1, 1, 1}, 158, 150, 150, false},         // sum 458
        TPixelCase{{0.5, 128.0 / 255, 1, 1}, 0, 100, 218, false}, // sum 318
        TPixelCase{{0.5, 128.0 / 255, 1, 1}, 0, 100, 219, true},
        TPixelCase{{NaN, 1, 1, 1}, 255, 255, 255, false},
        TPixelCase{{-1e300, 1, 1, 1}, 0, 0, 0, true},
        TPixelCase{{0.5, Inf, 1, 1}, 0, 255, 255, false}, // 0 * inf is NaN
        TPixelCase{{0.5, Inf, 1, 1}, 1, 0, 0, false},     // level is inf too
        TPixelCase{{-Inf, 1, 1, 1}, 0, 0, 0, true}));

class TableMatchesFormulaTest : public testing::TestWithParam<TParams> {};

// Whether the one-byte rows go through the SIMD kernel's float rule; without
// it they take the portable kernel, which the random rows check.
bool FloatRuleRuns() {
#ifdef ZV_HAVE_AVX2_KERNELS
    return HasAvx2();
#else
    return false;
#endif
}

// The per-pair table must give the formula's answer for every colour. Checked
// at each blue/green pair's switching point (the red values on both sides of
// it, where a wrong entry would show) and for many random colours in rows,
// through the AVX2 kernel where the processor has it and the portable one.
TEST_P(TableMatchesFormulaTest, ForEveryBlueGreenPairAndRandomColours) {
    const TSkyClassifier classifier(Info(GetParam()));
    for (int b = 0; b < 256; ++b)
        for (int g = 0; g < 256; ++g) {
            bool previous = classifier.IsSkyDirect(uint8_t(b), uint8_t(g), 0);
            ASSERT_EQ(classifier.IsSky(uint8_t(b), uint8_t(g), 0), previous) << b << "," << g;
            for (const int r : {1, 63, 127, 128, 191, 254, 255})
                ASSERT_EQ(classifier.IsSky(uint8_t(b), uint8_t(g), uint8_t(r)),
                          classifier.IsSkyDirect(uint8_t(b), uint8_t(g), uint8_t(r)))
                    << b << "," << g << "," << r;
        }
    std::mt19937 random(12345);
    std::vector<uint8_t> row(3 * 4096);
    std::vector<uint8_t> out(4096);
    for (const bool avx2 : {true, false}) {
        Avx2KernelsAllowed() = avx2;
        for (int round = 0; round < 64; ++round) {
            for (uint8_t& v : row)
                v = uint8_t(random());
            classifier.ClassifyRowToBytes(row.data(), out.data(), 4096);
            for (size_t x = 0; x < 4096; ++x)
                ASSERT_EQ(out[x] != 0,
                          classifier.IsSkyDirect(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]))
                    << (avx2 ? "AVX2 where available" : "portable") << " pixel " << x;
        }
    }
    Avx2KernelsAllowed() = true;
}

// Rows are classified in blocks of eight pixels with a tail done one by one,
// the AVX2 kernel loading two pixels beyond its block. Both forms of the row
// kernel: the AVX2 one (where the processor has it) and the portable one.
class ClassifyRowTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { Avx2KernelsAllowed() = GetParam(); }
    void TearDown() override { Avx2KernelsAllowed() = true; }
};

// Every width gives the formula's answer pixel by pixel, reads nothing past
// the source row (its end meets an inaccessible page, so across the widths
// the row starts at every offset of a vector) and writes nothing past the
// target row. Weights whose float rule decides alone, whose table decides
// near the level, that leave the float range (the table alone), and that
// have no table (the formula itself: sky unless red is 0, as 0 * inf is NaN).
// A quarter of the components are 0, so that the last shows both answers.
TEST_P(ClassifyRowTest, EveryWidthMatchesTheFormulaAndStaysInsideTheRow) {
    std::vector<int> widths;
    for (int width = 1; width <= 41; ++width)
        widths.push_back(width);
    widths.push_back(1003);
    for (const TParams& p :
         {TParams{0.5, 1, 1, 1}, TParams{0.37, 0.3, 0.59, 0.11}, TParams{0.2, -0.25, 0.7, -0.1},
          TParams{0.5, 1, 3e-12, 1e12}, TParams{-1, Inf, 1, 1}}) {
        const TSkyClassifier classifier(Info(p));
        std::mt19937 random(7);
        for (const int width : widths) {
            const size_t bytes = size_t(width) * 3;
            TGuardedMemory memory(bytes);
            uint8_t* row = static_cast<uint8_t*>(memory.Data());
            for (size_t i = 0; i < bytes; ++i)
                row[i] = random() % 4 == 0 ? 0 : uint8_t(random());
            std::vector<uint8_t> out(size_t(width) + 16, 0x5A);
            classifier.ClassifyRowToBytes(row, out.data(), width);
            for (size_t x = 0; x < size_t(width); ++x) {
                const bool sky = classifier.IsSkyDirect(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
                ASSERT_EQ(out[x], sky ? 255 : 0)
                    << testing::PrintToString(p) << " width " << width << " pixel " << x;
            }
            for (size_t i = size_t(width); i < out.size(); ++i)
                ASSERT_EQ(out[i], 0x5A)
                    << testing::PrintToString(p) << " width " << width << " byte " << i;
        }
    }
}

// The kernels read nothing beyond the table, even for the last pair (green
// and blue 255, white sky), with the table's end against an inaccessible
// page: the portable kernel, and the AVX2 kernel's way to the table, taken
// here at every step by a rule whose bounds leave every sum between them.
TEST_P(ClassifyRowTest, ReadsNothingBeyondTheTable) {
    TGuardedMemory memory(kFirstSkyTableSize * sizeof(uint16_t));
    uint16_t* table = static_cast<uint16_t*>(memory.Data());
    std::mt19937 random(3);
    for (size_t i = 0; i < kFirstSkyTableSize; ++i)
        table[i] = uint16_t(random() % 257);
    std::vector<uint8_t> row(3 * 64, 255);
    for (size_t i = 3 * 32; i < row.size(); ++i)
        row[i] = uint8_t(random() | (i % 3 == 2 ? 0 : 0xF0)); // pairs near the end
    TFloatSkyRule undecided;                                  // every sum is 0
    undecided.Usable = true;
    undecided.SkyAbove = 1;
    undecided.CanopyUpTo = -1;
    for (const unsigned flip : {0u, 0xFFu}) {
        std::vector<uint8_t> expected(64);
        for (size_t x = 0; x < 64; ++x) {
            const size_t pair = size_t(row[x * 3 + 1]) << 8 | row[x * 3];
            expected[x] = (row[x * 3 + 2] ^ flip) >= table[pair] ? 255 : 0;
        }
        std::vector<uint8_t> bytes(64);
        ClassifyRowToBytesByTable(table, flip, row.data(), bytes.data(), 64);
        EXPECT_EQ(bytes, expected) << "table, flip " << flip;
        std::vector<uint8_t> byRule(64);
        ClassifyRowToBytesByRule(undecided, table, flip, row.data(), byRule.data(), 64);
        EXPECT_EQ(byRule, expected) << "rule, flip " << flip;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ClassifyRowTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Avx2WhereAvailable" : "Portable";
                         });

// Every switching point is also checked exhaustively over red for a few pairs
// per parameter set, so that a table off by one anywhere in the row shows.
TEST_P(TableMatchesFormulaTest, ExhaustivelyOverRedForSampledPairs) {
    const TSkyClassifier classifier(Info(GetParam()));
    for (int b = 0; b < 256; b += 17)
        for (int g = 0; g < 256; g += 13)
            for (int r = 0; r < 256; ++r)
                ASSERT_EQ(classifier.IsSky(uint8_t(b), uint8_t(g), uint8_t(r)),
                          classifier.IsSkyDirect(uint8_t(b), uint8_t(g), uint8_t(r)))
                    << b << "," << g << "," << r;
}

// Both the table and the formula change at most once over the red values of
// a pair, in the same direction, so they agree on every colour when they
// agree at both ends and on both sides of the table's change.
TEST_P(TableMatchesFormulaTest, EveryPairSwitchesWhereTheFormulaDoes) {
    const TParams& p = GetParam();
    if (!std::isfinite(p.Red) || !std::isfinite(p.Green) || !std::isfinite(p.Blue))
        GTEST_SKIP() << "no table for these weights: IsSky is the formula itself";
    const TSkyClassifier classifier(Info(p));
    for (int b = 0; b < 256; ++b)
        for (int g = 0; g < 256; ++g) {
            const auto agree = [&](int r) {
                return classifier.IsSky(uint8_t(b), uint8_t(g), uint8_t(r)) ==
                       classifier.IsSkyDirect(uint8_t(b), uint8_t(g), uint8_t(r));
            };
            ASSERT_TRUE(agree(0) && agree(255)) << "B" << b << " G" << g;
            for (int r = 0; r < 255; ++r)
                if (classifier.IsSky(uint8_t(b), uint8_t(g), uint8_t(r)) !=
                    classifier.IsSky(uint8_t(b), uint8_t(g), uint8_t(r + 1))) {
                    ASSERT_TRUE(agree(r) && agree(r + 1)) << "B" << b << " G" << g << " R" << r;
                }
        }
}

// Rows through the classifier's own one-byte kernel (the float rule where the
// processor has its SIMD kernel) give the table's answer for every colour.
TEST_P(TableMatchesFormulaTest, OneByteRowsOfEveryColourMatchTheTable) {
    if (!FloatRuleRuns())
        GTEST_SKIP() << "no SIMD kernel here";
    const TSkyClassifier classifier(Info(GetParam()));
    constexpr int kWidth = 1 << 16; // every blue/green pair at one red
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    std::vector<uint8_t> out(kWidth);
    for (int r = 0; r < 256; ++r) {
        for (int pair = 0; pair < kWidth; ++pair) {
            row[size_t(pair) * 3] = uint8_t(pair);
            row[size_t(pair) * 3 + 1] = uint8_t(pair >> 8);
            row[size_t(pair) * 3 + 2] = uint8_t(r);
        }
        classifier.ClassifyRowToBytes(row.data(), out.data(), kWidth);
        for (int pair = 0; pair < kWidth; ++pair)
            ASSERT_EQ(out[size_t(pair)] != 0,
                      classifier.IsSky(uint8_t(pair), uint8_t(pair >> 8), uint8_t(r)))
                << "B" << (pair & 0xFF) << " G" << (pair >> 8) << " R" << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Params, TableMatchesFormulaTest,
    testing::Values(
        TParams{0.5, 1, 1, 1}, TParams{0.6, 1, 1, 1}, TParams{0.37, 0.3, 0.59, 0.11},
        TParams{0.5, 128.0 / 255, 1, 1}, TParams{0.5, -1, 1, 1}, TParams{0.2, -0.25, 0.7, -0.1},
        TParams{0.5, 0, 1, 1}, TParams{0.5, -0.0, 1, 1}, TParams{0.5, 0, 0, 0},
        TParams{0.5, 1e-300, 1, 1}, TParams{0.5, 5e-324, 0, 0}, TParams{0.5, 1e-17, 1, 1e-17},
        TParams{0.5, 1, 3e-12, 1e12}, TParams{3.0, 1e300, 1e300, 1e300}, TParams{-2.0, 1, 1, 1},
        TParams{1e300, 1, 1, 1}, TParams{NaN, 1, 1, 1}, TParams{Inf, 1, 1, 1},
        TParams{0.5, 1, NaN, 1}, TParams{0.5, -Inf, 1, 1}, TParams{0.4, 0, 0, 1},
        TParams{0.5, -0.0, 1e300, 1e300},
        // Bar settings, whose sums come within rounding of the level.
        TParams{0.5, 85 / 255.0, 170 / 255.0, 1}, TParams{0.731, 51 / 255.0, 1, 17 / 255.0},
        TParams{0.6, 1 / 3.0, 1 / 3.0, 1 / 3.0},
        // Sums exact in floats, with negative weights, and just too large to be.
        TParams{0.5, 0.5, 0.25, 2}, TParams{0.3, 0, 1, 0}, TParams{0.5, 3, -2, 1},
        TParams{0.5, -0.0, -0.0, -1}, TParams{0.5, 32768, 32768, 512}, TParams{0.45, 1e6, 1, 1}));

struct TFloatRuleCase {
    TParams Params;
    bool Usable, Exact;
};

void PrintTo(const TFloatRuleCase& c, std::ostream* os) {
    PrintTo(c.Params, os);
}

class FloatRuleTest : public testing::TestWithParam<TFloatRuleCase> {};

// The floats decide alone where every sum is exact in them, with the table
// near the level for other weights, and not at all where the weights or the
// level leave the float range.
TEST_P(FloatRuleTest, DecidesAloneExactlyWhereTheSumsAreExact) {
    const TBW_Info info = Info(GetParam().Params);
    const TFloatSkyRule rule = MakeFloatSkyRule(info, ThresholdLevel(info));
    EXPECT_EQ(rule.Usable, GetParam().Usable);
    if (rule.Usable) {
        EXPECT_EQ(rule.Exact(), GetParam().Exact);
        EXPECT_LE(rule.CanopyUpTo, ThresholdLevel(info));
        EXPECT_GE(rule.SkyAbove, ThresholdLevel(info));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FloatRuleTest,
    testing::Values(TFloatRuleCase{{0.5, 1, 1, 1}, true, true},
                    TFloatRuleCase{{0.4, 0, 0, 1}, true, true},
                    TFloatRuleCase{{0.5, 0.5, 0.25, 2}, true, true},
                    TFloatRuleCase{{0.5, -0.0, -1, 3}, true, true},
                    TFloatRuleCase{{0.5, 0, 0, 0}, true, true},
                    TFloatRuleCase{{0.5, 32768, 32768, 1}, true, true},
                    TFloatRuleCase{{0.5, 32768, 32768, 512}, true, false}, // 255 * 66048 > 2^24
                    TFloatRuleCase{{0.37, 0.3, 0.59, 0.11}, true, false},
                    TFloatRuleCase{{0.5, 85 / 255.0, 170 / 255.0, 1}, true, false},
                    TFloatRuleCase{{0.5, 1, 3e-12, 1e12}, false, false}, // level beyond 2^24
                    TFloatRuleCase{{0.5, 1e-300, 1, 1}, false, false},
                    TFloatRuleCase{{0.5, 1, 1, 1e300}, false, false},
                    TFloatRuleCase{{1e300, 1, 1, 1}, false, false},
                    TFloatRuleCase{{2e5, 1, 1, 1}, false, false}, // level beyond 2^24
                    TFloatRuleCase{{NaN, 1, 1, 1}, false, false},
                    TFloatRuleCase{{0.5, Inf, 1, 1}, false, false}));

// Random exposure bar settings (threshold position / 1000, weights position /
// 255, some negative, some zero), each over every red for random blue/green
// pairs so that every switching point of those pairs is seen, through the
// one-byte kernel against the formula.
TEST(FloatRuleRowsTest, RandomBarSettingsMatchTheFormulaAtEverySwitchingPoint) {
    if (!FloatRuleRuns())
        GTEST_SKIP() << "no SIMD kernel here";
    std::mt19937 random(2024);
    const auto weight = [&random] {
        const int position = int(random() % 301) - 45; // about one in seven negative
        return position < 0 || position > 255 ? 0.0
                                              : (random() % 4 == 0 ? -1 : 1) * position / 255.0;
    };
    constexpr int kPairs = 64;
    std::vector<uint8_t> row(size_t(kPairs) * 256 * 3);
    std::vector<uint8_t> out(size_t(kPairs) * 256);
    for (int round = 0; round < 400; ++round) {
        const TParams p{int(random() % 1001) / 1000.0, weight(), weight(), weight()};
        const TSkyClassifier classifier(Info(p));
        for (int pair = 0; pair < kPairs; ++pair) {
            const uint8_t b = uint8_t(random()), g = uint8_t(random());
            for (int r = 0; r < 256; ++r) {
                uint8_t* pixel = &row[(size_t(pair) * 256 + size_t(r)) * 3];
                pixel[0] = b;
                pixel[1] = g;
                pixel[2] = uint8_t(r);
            }
        }
        classifier.ClassifyRowToBytes(row.data(), out.data(), kPairs * 256);
        for (size_t x = 0; x < out.size(); ++x)
            ASSERT_EQ(out[x] != 0,
                      classifier.IsSkyDirect(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]))
                << testing::PrintToString(p) << " B" << int(row[x * 3]) << " G"
                << int(row[x * 3 + 1]) << " R" << int(row[x * 3 + 2]);
    }
}

} // namespace
} // namespace zv::test
