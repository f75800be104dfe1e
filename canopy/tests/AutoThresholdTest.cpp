// SPDX-License-Identifier: MIT
#include "canopy/AutoThreshold.h"
#include "canopy/CanopyError.h"
#include "image/SkyClassifier.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace zv {
namespace {

TBW_Info Weights(double red, double green, double blue) {
    TBW_Info w;
    w.SetValues(0.5, red, green, blue);
    return w;
}

// A 60 x 40 image of noisy colours: two dark and bright populations.
void FillTwoPopulations(TBitmap& image) {
    uint32_t noise = 7;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int base = (x / 7 + y / 5) % 3 == 0 ? 40 : 190;
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = uint8_t(base + int((noise >> (8 + 8 * c)) % 41) - 20);
        }
    }
}

TEST(SkyHistogram, CountsTheCeilingOfTheWeightedSumInsideTheWebOnTheImage) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({50, 20, 25, 0.0}); // reaches beyond the right edge
    for (const TBW_Info& w : {Weights(1, 1, 1), Weights(0, 0, 1), Weights(0.4, 0, 0.7)}) {
        std::vector<int64_t> expected;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const int64_t dx = x - 50;
                const int64_t dy = y - 20;
                if (dx * dx + dy * dy > 25 * 25)
                    continue;
                const uint8_t* p = image.ScanLine(y) + x * 3;
                const size_t v = size_t(std::ceil(WeightedSum(w, p[0], p[1], p[2])));
                if (expected.size() <= v)
                    expected.resize(v + 1, 0);
                ++expected[v];
            }
        }
        std::vector<int64_t> bins = SkyHistogram(grid, image, w);
        bins.resize(expected.size(), 0);
        EXPECT_EQ(bins, expected);
    }
}

TEST(ThresholdBarPosition, SmallestPositionWhoseLevelIsK) {
    const TBW_Info all = Weights(1, 1, 1);
    EXPECT_EQ(ThresholdBarPosition(all, 382), 500);
    // 0.599 already gives 458 (0.6 does too, from just below 459).
    EXPECT_EQ(ThresholdBarPosition(all, 458), 599);
    EXPECT_EQ(ThresholdBarPosition(all, 0), 0);
    EXPECT_EQ(ThresholdBarPosition(all, 765), 1000);
    // One blue weight of 1/255: the level is 0 or 1 only.
    EXPECT_THROW(ThresholdBarPosition(Weights(0, 0, 1.0 / 255), 5), ECanopyError);
}

TEST(AutoThreshold, BarPositionClassifiesExactlyAsTheMethodSplit) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({30, 20, 30, 0.0});
    for (TThresholdMethod method :
         {TThresholdMethod::Otsu, TThresholdMethod::IsoData, TThresholdMethod::Minimum}) {
        const TBW_Info w = Weights(1, 1, 1);
        const TAutoThresholdResult r = AutoThreshold(grid, image, w, method);
        TBW_Info used = w;
        used.SetValues(r.Threshold(), 1, 1, 1);
        TBitmap bw;
        ClassifyBW(image, used, bw);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint8_t* p = image.ScanLine(y) + x * 3;
                const bool sky = std::ceil(WeightedSum(w, p[0], p[1], p[2])) > r.Level;
                ASSERT_EQ(bw.ScanLine(y)[x * 3] != 0, sky) << ThresholdMethodName(method);
            }
    }
}

TEST(GammaScale, MapsBackToTheLargestRawLevel) {
    TBitmap image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = image.ScanLine(y) + x * 3;
            p[0] = uint8_t(20 + y * 14 + x % 2); // blue 20..231
            p[1] = p[2] = 255;
        }
    const TGammaScale scale = GammaScale(image, Weights(0, 0, 1), 2.2);
    EXPECT_EQ(scale.Low, 20);
    EXPECT_EQ(scale.High, 231);
    EXPECT_EQ(scale.Corrected[20], 0);
    EXPECT_EQ(scale.Corrected[231], 255);
    const int k = scale.RawThreshold(107);
    EXPECT_LE(scale.Corrected[size_t(k)], 107);
    EXPECT_GT(scale.Corrected[size_t(k) + 1], 107);
    for (int v = 20; v <= 231; ++v)
        EXPECT_EQ(v <= k, scale.Corrected[size_t(v)] <= 107) << v;
    EXPECT_THROW(GammaScale(image, Weights(1, 0, 1), 2.2), ECanopyError);
    EXPECT_THROW(GammaScale(image, Weights(0, 0, 0), 2.2), ECanopyError);
}

// Gammas far from 1 overflow the powers of the quotient or round them
// together; on an image whose channel never reaches 0 that once made
// indices of inf and NaN.
class GammaScaleAtExtremes : public testing::TestWithParam<double> {};

TEST_P(GammaScaleAtExtremes, StaysOnTheScaleAndKeepsTheOrder) {
    TBitmap image(20, 101);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = image.ScanLine(y) + x * 3;
            p[0] = uint8_t(100 + y); // blue 100..200
            p[1] = p[2] = 0;
        }
    const TGammaScale scale = GammaScale(image, Weights(0, 0, 1), GetParam());
    ASSERT_EQ(scale.Low, 100);
    ASSERT_EQ(scale.High, 200);
    EXPECT_EQ(scale.Corrected[100], 0);
    EXPECT_EQ(scale.Corrected[200], 255);
    for (int v = 0; v <= 200; ++v) {
        ASSERT_GE(scale.Corrected[size_t(v)], 0) << v;
        ASSERT_LE(scale.Corrected[size_t(v)], 255) << v;
        if (v > 100) {
            ASSERT_GE(scale.Corrected[size_t(v)], scale.Corrected[size_t(v) - 1]) << v;
        }
    }
    TGrid grid;
    grid.SetGridLoc({10, 50, 60, 0.0});
    const TAutoThresholdResult r =
        AutoThreshold(grid, image, Weights(0, 0, 1), TThresholdMethod::Otsu, GetParam());
    EXPECT_GE(r.Level, 100);
    EXPECT_LE(r.Level, 200);
}

INSTANTIATE_TEST_SUITE_P(AnyFiniteGamma, GammaScaleAtExtremes,
                         testing::Values(2000.0, 3601.0, 1e308, 1e-300, 5e-324, 1e-12, 0.1, 10.0));

TEST(AutoThreshold, RefusesWeightsItCannotBin) {
    TBitmap image(4, 4);
    TGrid grid;
    grid.SetGridLoc({2, 2, 2, 0.0});
    EXPECT_THROW(SkyHistogram(grid, image, Weights(-1, 1, 1)), ECanopyError);
    EXPECT_THROW(SkyHistogram(grid, image, Weights(NAN, 1, 1)), ECanopyError);
}

} // namespace
} // namespace zv
