// SPDX-License-Identifier: MIT
#include "canopy/ThresholdMethods.h"
#include "canopy/CanopyError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zv {
namespace {

// Expected thresholds worked out independently with exact rational
// arithmetic; nullopt: the method must refuse with a message.
struct TCase {
    std::string Name;
    std::vector<int64_t> Bins;
    std::optional<int> Otsu;
    std::optional<int> IsoData;
    std::optional<int> Minimum;
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Name;
}

std::vector<int64_t> Bimodal() {
    std::vector<int64_t> bins(256);
    for (int i = 0; i < 256; ++i)
        bins[i] = int64_t(1000 * std::exp(-std::pow((i - 60) / 15.0, 2)) +
                          600 * std::exp(-std::pow((i - 180) / 25.0, 2)));
    return bins;
}

std::vector<int64_t> TwoFarBins() {
    std::vector<int64_t> bins(201, 0);
    bins[10] = 3;
    bins[200] = 7;
    return bins;
}

std::vector<int64_t> Ramp() {
    std::vector<int64_t> bins;
    for (int i = 1; i < 30; ++i)
        bins.push_back(i);
    return bins;
}

const std::vector<TCase> kCases = {
    // Two equal maxima of the between-class variance (k = 4 and 5): the lower.
    {"symmetric", {1, 3, 7, 3, 1, 0, 1, 3, 7, 3, 1}, 4, 5, 5},
    {"symmetric four bins", {5, 1, 1, 5}, 1, 1, std::nullopt},
    // Every k between two lone bins ties: the lowest one.
    {"two far bins", TwoFarBins(), 10, 105, 14},
    {"two neighbouring bins", {0, 4, 6}, 1, std::nullopt, std::nullopt},
    {"flat", std::vector<int64_t>(10, 2), 4, 4, std::nullopt},
    {"ramp", Ramp(), 17, 17, std::nullopt},
    {"bimodal", Bimodal(), 120, 120, 98},
};

class ThresholdMethodCases : public testing::TestWithParam<TCase> {};

void Expect(TThresholdMethod method, const std::vector<int64_t>& bins, std::optional<int> want) {
    if (want)
        EXPECT_EQ(FindThreshold(method, bins), *want) << ThresholdMethodName(method);
    else
        EXPECT_THROW(FindThreshold(method, bins), ECanopyError) << ThresholdMethodName(method);
}

TEST_P(ThresholdMethodCases, FindTheExpectedThresholdOrRefuse) {
    const TCase& c = GetParam();
    Expect(TThresholdMethod::Otsu, c.Bins, c.Otsu);
    Expect(TThresholdMethod::IsoData, c.Bins, c.IsoData);
    Expect(TThresholdMethod::Minimum, c.Bins, c.Minimum);
}

INSTANTIATE_TEST_SUITE_P(Histograms, ThresholdMethodCases, testing::ValuesIn(kCases));

TEST(ThresholdMethods, OneOrNoNonEmptyBinGivesAMessage) {
    for (const auto& bins : {std::vector<int64_t>{0, 0, 9, 0}, std::vector<int64_t>(5, 0)}) {
        for (TThresholdMethod m :
             {TThresholdMethod::Otsu, TThresholdMethod::IsoData, TThresholdMethod::Minimum}) {
            try {
                FindThreshold(m, bins);
                ADD_FAILURE() << "no message from " << ThresholdMethodName(m);
            } catch (const ECanopyError& e) {
                EXPECT_NE(std::string(e.what()).find(ThresholdMethodName(m)), std::string::npos);
            }
        }
    }
}

// Counts as large as a photograph's must not overflow the exact comparison.
TEST(ThresholdMethods, OtsuTiesExactlyOnHugeSymmetricCounts) {
    std::vector<int64_t> bins(766, 0);
    bins[100] = bins[665] = int64_t(1) << 29;
    bins[101] = bins[664] = 3;
    EXPECT_EQ(OtsuThreshold(bins), 101);
}

// A flat histogram never becomes bimodal. Within the bars' 766 levels it
// gets every pass; one as wide as weights of 300 give, no more smoothing
// than those, so it is refused at once rather than after seconds.
TEST(ThresholdMethods, MinimumSmoothsAWideHistogramNoLongerThanANarrowOne) {
    for (const auto& [width, passes] : {std::pair{766, 10000}, std::pair{229500, 33}}) {
        try {
            FindThreshold(TThresholdMethod::Minimum, std::vector<int64_t>(size_t(width), 5));
            FAIL() << width;
        } catch (const ECanopyError& e) {
            EXPECT_EQ(std::string(e.what()), "Minimum threshold: the histogram does not become "
                                             "bimodal in " +
                                                 std::to_string(passes) +
                                                 " smoothing passes; try another method");
        }
    }
}

TEST(ThresholdMethods, NamesParseInAnyLetterCase) {
    EXPECT_EQ(ParseThresholdMethod("OTSU"), TThresholdMethod::Otsu);
    EXPECT_EQ(ParseThresholdMethod("IsoData"), TThresholdMethod::IsoData);
    EXPECT_EQ(ParseThresholdMethod("minimum"), TThresholdMethod::Minimum);
    EXPECT_EQ(ParseThresholdMethod("0.5"), std::nullopt);
}

} // namespace
} // namespace zv
