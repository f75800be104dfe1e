// SPDX-License-Identifier: MIT
#include "canopy/AutoThreshold.h"
#include "canopy/CanopyError.h"
#include "image/SampleClassifier.h"
#include "image/SkyClassifier.h"
#include "platform/Bitmap.h"
#include "platform/Format.h"
#include "web/PixelMask.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv {
namespace {

// Tests how a sky threshold is found inside the web's circle: the histogram of weighted sums, the
// gamma scale, and the level and bar position chosen from them. FillTwoPopulations paints the
// picture that many of the tests share, SamplesOf lifts it to 16 bits, and RowsOf hands it over
// for gathering in chunks. Expected values come from plain loops over the pixels or from a second
// route that must reach the same split. Bitmap bytes run blue, green, red and samples run red,
// green, blue, while the weights are given as red, green, blue.
TBW_Info Weights(double red, double green, double blue) {
    TBW_Info w;
    w.SetValues(0.5, red, green, blue);
    return w;
}

// A 60 x 40 image of noisy colours: two dark and bright populations.
void FillTwoPopulations(TBitmap& image) {
    // A fixed seed and a linear congruential step draw the same picture on every run; the unsigned
    // product wraps by the rules of the language.
    uint32_t noise = 7;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            // Blocks of 7 x 5 pixels, about a third of them dark. The noise of -20..20 keeps the
            // populations at 20..60 and 170..210, so no byte wraps and the levels between them
            // stay empty.
            const int base = (x / 7 + y / 5) % 3 == 0 ? 40 : 190;
            // The shifts of 8, 16 and 24 give each channel other bits of the noise and leave out
            // the lowest byte, whose bits repeat soonest in such a generator.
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
                // Offsets at exactly the radius count: (-15, -20) sums to 625 = 25 * 25 and is
                // kept.
                if (dx * dx + dy * dy > 25 * 25)
                    continue;
                const uint8_t* p = image.ScanLine(y) + x * 3;
                // Binning the ceiling loses nothing for a whole level k, since a sum is above k
                // exactly when its ceiling is: 100.2 goes to bin 101, above 100 but not above 101.
                const size_t v = size_t(std::ceil(WeightedSum(w, p[0], p[1], p[2])));
                if (expected.size() <= v)
                    expected.resize(v + 1, 0);
                ++expected[v];
            }
        }
        std::vector<int64_t> bins = SkyHistogram(grid, image, w);
        // The expected bins end at the highest level met in the circle, so both vectors are
        // brought to that length before they are compared.
        bins.resize(expected.size(), 0);
        EXPECT_EQ(bins, expected);
    }
}

TEST(ThresholdBarPosition, SmallestPositionWhoseLevelIsK) {
    // Sums run from 0 to 765, so each of the 1000 bar steps is worth 0.765: position 500 gives
    // 382.5 and level 382, while 499 gives 381.735 and only level 381.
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
        // The threshold goes back into the weights before classifying, so the test covers the way
        // from level to bar position and back as well as the split.
        used.SetValues(r.Threshold(), 1, 1, 1);
        const TSkyClassifier classifier(used);
        std::vector<uint8_t> bw(60);
        // Whole rows are compared, including the corners outside the circle that had no part in
        // choosing the level.
        for (int y = 0; y < 40; ++y) {
            classifier.ClassifyRowToBytes(image.ScanLine(y), bw.data(), 60);
            for (int x = 0; x < 60; ++x) {
                const uint8_t* p = image.ScanLine(y) + x * 3;
                // Sky is strictly above the level; a pixel whose ceiling equals it is not sky.
                const bool sky = std::ceil(WeightedSum(w, p[0], p[1], p[2])) > r.Level;
                ASSERT_EQ(bw[size_t(x)] != 0, sky) << ThresholdMethodName(method);
            }
        }
    }
}

TEST(GammaScale, MapsBackToTheLargestRawLevel) {
    TBitmap image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = image.ScanLine(y) + x * 3;
            p[0] = uint8_t(20 + y * 14 + x % 2); // blue 20..231
            // The channels without weight are held at 255, so reading one of them would show in
            // Low and High.
            p[1] = p[2] = 255;
        }
    const TGammaScale scale = GammaScale(image, Weights(0, 0, 1), 2.2);
    EXPECT_EQ(scale.Low, 20);
    EXPECT_EQ(scale.High, 231);
    EXPECT_EQ(scale.Corrected[20], 0);
    EXPECT_EQ(scale.Corrected[231], 255);
    // RawThreshold turns a level on the corrected scale into the largest raw level not above it.
    // So k itself must pass, k + 1 must not, and both scales must split every level of the image
    // alike.
    const int k = scale.RawThreshold(107);
    EXPECT_LE(scale.Corrected[size_t(k)], 107);
    EXPECT_GT(scale.Corrected[size_t(k) + 1], 107);
    for (int v = 20; v <= 231; ++v)
        EXPECT_EQ(v <= k, scale.Corrected[size_t(v)] <= 107) << v;
    // A gamma scale needs exactly one weighted channel: two are refused here and none in the next
    // check.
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
    // These two stop the test on failure, because the indices below rely on a table that reaches
    // level 200.
    ASSERT_EQ(scale.Low, 100);
    ASSERT_EQ(scale.High, 200);
    EXPECT_EQ(scale.Corrected[100], 0);
    EXPECT_EQ(scale.Corrected[200], 255);
    // Levels below 100 do not occur in the image, yet their entries must lie on the scale too. The
    // order is asked for only from 100 upwards.
    for (int v = 0; v <= 200; ++v) {
        ASSERT_GE(scale.Corrected[size_t(v)], 0) << v;
        ASSERT_LE(scale.Corrected[size_t(v)], 255) << v;
        if (v > 100) {
            ASSERT_GE(scale.Corrected[size_t(v)], scale.Corrected[size_t(v) - 1]) << v;
        }
    }
    TGrid grid;
    // The farthest corner is about 51 pixels from the centre, so radius 60 takes in the whole
    // image and the level has to fall within its 100..200.
    grid.SetGridLoc({10, 50, 60, 0.0});
    const TAutoThresholdResult r =
        AutoThreshold(grid, image, Weights(0, 0, 1), TThresholdMethod::Otsu, GetParam());
    EXPECT_GE(r.Level, 100);
    EXPECT_LE(r.Level, 200);
}

// 5e-324 is the smallest positive double and 1e308 is close to the largest, so both ends of the
// finite range are tried beside the mild 0.1 and 10.
INSTANTIATE_TEST_SUITE_P(AnyFiniteGamma, GammaScaleAtExtremes,
                         testing::Values(2000.0, 3601.0, 1e308, 1e-300, 5e-324, 1e-12, 0.1, 10.0));

TEST(AutoThreshold, RefusesWeightsItCannotBin) {
    TBitmap image(4, 4);
    TGrid grid;
    grid.SetGridLoc({2, 2, 2, 0.0});
    // A negative weight can bring a sum below 0 and a NaN weight gives no number at all, so
    // neither has a bin to go to.
    EXPECT_THROW(SkyHistogram(grid, image, Weights(-1, 1, 1)), ECanopyError);
    EXPECT_THROW(SkyHistogram(grid, image, Weights(NAN, 1, 1)), ECanopyError);
}

// FillTwoPopulations on a source's own scale: 8-bit values times 257 with
// the noise of the low byte on top, or the image's own bytes times 257 when
// exact.
TSampleImage SamplesOf(const TBitmap& image, int channels, bool exact) {
    TSampleImage samples;
    samples.SetFormat({image.Width(), image.Height(), channels, 65535});
    uint32_t noise = 11;
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* p = image.ScanLine(y);
        uint16_t* row = samples.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            for (int c = 0; c < channels; ++c) {
                noise = noise * 1664525u + 1013904223u;
                // Grey takes the blue byte alone. For three channels the index is turned round, as
                // the bitmap stores blue first and the samples red first.
                const int byte = channels == 1 ? p[0] : p[2 - c]; // red, green, blue
                // 257 maps 255 to 65535. The noise adds at most 255, less than one step of 257,
                // and the picture's brightest byte stays in range: 210 * 257 + 255 = 54225.
                row[x * channels + c] = uint16_t(byte * 257 + (exact ? 0 : int(noise >> 24)));
            }
        }
    }
    return samples;
}

const uint16_t* SamplePixel(const TSampleImage& s, int x, int y) {
    // The samples of a pixel lie side by side, so with 3 channels pixel 4 begins at sample 12.
    return s.Row(y) + size_t(x) * size_t(s.Format.Channels);
}

// ceil(S) of a pixel of samples, grey standing for all three channels.
int SampleLevel(const TBW_Info& w, const TSampleImage& s, int x, int y) {
    const uint16_t* p = SamplePixel(s, x, y);
    const bool grey = s.Format.Channels == 1;
    // The sum takes blue first, hence p[2], p[1], p[0]. Grey must stay with p[0], because p[1] and
    // p[2] belong to the next pixels and run past the row at its end.
    return int(std::ceil(WeightedSumOnScale(w, grey ? p[0] : p[2], grey ? p[0] : p[1], p[0])));
}

// Without a mask and with one whose runs start at every offset (every third
// column and a block), so that a run's first sample is found in both layouts.
TEST(SkyHistogram, OnSamplesHasABinPerLevelOfTheSourcesScale) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({50, 20, 25, 0.0}); // reaches beyond the right edge
    TPixelMask striped;
    striped.Reset(60, 40);
    // The masked column moves along by one with each row, which shifts the start of the unmasked
    // runs; the block cuts them off at x = 41 in the first 15 rows.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (x % 3 == y % 3 || (x > 40 && y < 15))
                striped.Mark(x, y);
    const TPixelMask* const masks[] = {nullptr, &striped};
    for (const TPixelMask* mask : masks)
        for (int channels : {1, 3}) {
            const TSampleImage samples = SamplesOf(image, channels, false);
            for (const TBW_Info& w : {Weights(1, 1, 1), Weights(0, 0, 1), Weights(0.4, 0, 0.7)}) {
                // The length is compared here as well as the counts: one bin for each level from 0
                // to the ceiling of a white pixel's sum, so equal weights of 1 give 3 * 65535 + 1
                // = 196606 bins.
                std::vector<int64_t> expected(
                    size_t(std::ceil(WeightedSumOnScale(w, 65535, 65535, 65535))) + 1, 0);
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 60; ++x) {
                        const int64_t dx = x - 50;
                        const int64_t dy = y - 20;
                        if (dx * dx + dy * dy <= 25 * 25 && !(mask && mask->IsMasked(x, y)))
                            ++expected[size_t(SampleLevel(w, samples, x, y))];
                    }
                EXPECT_EQ(SkyHistogram(grid, samples, w, mask), expected)
                    << channels << " channels, blue weight " << w.GetBlueWeight()
                    << (mask ? ", masked" : "");
            }
        }
    // With these weights the levels would run up to 17 * 65535 = 1114095, and SkyHistogram is
    // expected to refuse them.
    EXPECT_THROW(SkyHistogram(grid, SamplesOf(image, 3, false), Weights(8, 8, 1)), ECanopyError);
}

// Minimum smooths a 16-bit histogram in 8-bit steps: a 16-bit copy of an
// 8-bit photograph (every value times 257) is split where the photograph is.
TEST(AutoThreshold, MinimumOnSixteenBitCopySplitsWhereTheEightBitPhotographDoes) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({30, 20, 30, 0.0});
    for (const TBW_Info& w : {Weights(0, 0, 1), Weights(1, 1, 1)}) {
        const int eight = AutoThreshold(grid, image, w, TThresholdMethod::Minimum).Level;
        const TAutoThresholdResult sixteen = AutoThreshold(
            grid, SamplesOf(image, 3, true), w, TThresholdMethod::Minimum, std::nullopt, false);
        // The 16-bit level is the last one before the next multiple of 257: level 100 becomes 257
        // * 101 - 1 = 25956. The sums are multiples of 257, so the same pixels lie above it.
        EXPECT_EQ(sixteen.Level, 257 * (eight + 1) - 1) << w.GetRedWeight();
    }
}

// The threshold found keeps the method's split on the 16-bit scale, between
// the bar's positions too, in as few decimals as do so.
TEST(AutoThreshold, OnSamplesClassifiesExactlyAsTheMethodSplit) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({30, 20, 30, 0.0});
    // Set once a level falls between two bar positions and checked at the end, so the test cannot
    // pass without having met that case.
    bool between = false;
    for (int channels : {1, 3})
        for (TThresholdMethod method : {TThresholdMethod::Otsu, TThresholdMethod::IsoData}) {
            SCOPED_TRACE(ThresholdMethodName(method) + " " + std::to_string(channels));
            const TSampleImage samples = SamplesOf(image, channels, false);
            const TBW_Info w = Weights(1, 0.5, 1);
            const TAutoThresholdResult r =
                AutoThreshold(grid, samples, w, method, std::nullopt, false);
            TBW_Info used = w;
            // The threshold is written with ThresholdDecimals decimals and read back, so the
            // stated number of digits must be enough to give the level again.
            used.SetValues(StrToFloat(FormatFixed(r.Threshold(), r.ThresholdDecimals, '.'), '.'), 1,
                           0.5, 1);
            EXPECT_EQ(ThresholdLevelOnScale(used, 65535), double(r.Level));
            EXPECT_EQ(r.BarPosition, int(std::lround(r.Threshold() * 1000)));
            if (r.LevelThreshold) {
                between = true;
                // Three decimals can name only a bar position, so a threshold between two of them
                // needs at least a fourth.
                EXPECT_GT(r.ThresholdDecimals, 3);
            }
            const TSampleClassifier classifier(used, 65535);
            for (int y = 0; y < 40; ++y) {
                std::vector<uint8_t> bw(60);
                classifier.ClassifyRowToBytes(samples.Row(y), channels, bw.data(), 60);
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(bw[size_t(x)] != 0, SampleLevel(w, samples, x, y) > r.Level);
            }
        }
    EXPECT_TRUE(between) << "the fixture finds a level between two bar positions";
}

// Samples that are an 8-bit image's times 257 find Otsu's split of the 8-bit
// image: the same pixels are sky.
TEST(AutoThreshold, SamplesTimes257SplitAsTheirEightBitImage) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({30, 20, 30, 0.0});
    for (const TBW_Info& w : {Weights(1, 1, 1), Weights(0, 0, 1)}) {
        const TAutoThresholdResult eight = AutoThreshold(grid, image, w, TThresholdMethod::Otsu);
        const TAutoThresholdResult sixteen = AutoThreshold(
            grid, SamplesOf(image, 3, true), w, TThresholdMethod::Otsu, std::nullopt, false);
        // Only multiples of 257 are occupied, and Otsu's level lands on one: 100 becomes 25700.
        // Minimum, tested above, ends at 25956 for the same level, and both put the same pixels
        // above it.
        EXPECT_EQ(sixteen.Level, eight.Level * 257);
    }
}

TEST(GammaScale, OnSamplesSpansTheSourcesScale) {
    TSampleImage samples;
    samples.SetFormat({16, 16, 1, 65535});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            samples.Row(y)[x] = uint16_t(5000 + y * 3000 + x * 7); // 5000..50105
    const TGammaScale scale = GammaScale(samples, Weights(0, 0, 1), 2.2);
    EXPECT_EQ(scale.Low, 5000);
    EXPECT_EQ(scale.High, 50105);
    EXPECT_EQ(scale.Corrected[5000], 0);
    EXPECT_EQ(scale.Corrected[50105], 65535);
    // The result has a bin for each corrected level 0..65535, though only 50106 raw bins go in;
    // the levels that no raw level maps to still need their place.
    EXPECT_EQ(scale.Rebin(std::vector<int64_t>(50106, 1)).size(), 65536u);
    const int k = scale.RawThreshold(30000);
    // Both scales must agree on either side of k, as in the 8-bit test; steps of 13 stand for the
    // 45106 levels.
    for (int v = 5000; v <= 50105; v += 13)
        EXPECT_EQ(v <= k, scale.Corrected[size_t(v)] <= 30000) << v;
}

// A linear source takes no gamma: the gamma asked for changes nothing and
// the result says it was left out.
TEST(AutoThreshold, ALinearSourceTakesNoGamma) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({30, 20, 30, 0.0});
    const TSampleImage samples = SamplesOf(image, 1, false);
    const TBW_Info w = Weights(0, 0, 1);
    const auto otsu = [&](std::optional<double> gamma, bool linear) {
        return AutoThreshold(grid, samples, w, TThresholdMethod::Otsu, gamma, linear);
    };
    const TAutoThresholdResult plain = otsu(std::nullopt, true);
    const TAutoThresholdResult linear = otsu(2.2, true);
    const TAutoThresholdResult corrected = otsu(2.2, false);
    // The source is linear here too, but no gamma was asked for, so there is none to report as
    // left out.
    EXPECT_FALSE(plain.GammaSkipped);
    EXPECT_TRUE(linear.GammaSkipped);
    EXPECT_EQ(linear.Level, plain.Level);
    // CorrectedLevel is filled only when a gamma was really applied, as the third result shows.
    EXPECT_FALSE(linear.CorrectedLevel);
    EXPECT_FALSE(corrected.GammaSkipped);
    EXPECT_TRUE(corrected.CorrectedLevel);
    // Shows that this gamma does move the split of this picture, so the equal levels above come
    // from leaving it out and not from chance.
    EXPECT_NE(corrected.Level, plain.Level);
}

TImageRows RowsOf(const TBitmap& image) {
    return {image.ScanLine(0), image.BytesPerLine(), image.Width(), image.Height()};
}

// Gathered from rows in chunks as a decode hands them over, the threshold
// is the one AutoThreshold finds on the whole image, for every kind of
// weights, with and without gamma.
TEST(SkyHistogramRows, ChoosesWhatAutoThresholdChooses) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TGrid grid;
    grid.SetGridLoc({50, 20, 25, 0.0}); // reaches beyond the right edge
    struct TCase {
        TBW_Info Weights;
        std::optional<double> Gamma;
    };
    // Gamma goes with a single weighted channel alone, as GammaScale refuses other weights. The
    // last case has no weight at all, so all its sums are 0.
    const TCase cases[] = {{Weights(1, 1, 1), std::nullopt},
                           {Weights(0, 0, 1), 2.2},
                           {Weights(0, 1, 0), std::nullopt},
                           {Weights(0.4, 0, 0.7), std::nullopt},
                           {Weights(0, 0, 0), std::nullopt}};
    TSkyHistogramRows rows; // one for every photograph, as a batch worker keeps it
    for (const TCase& c : cases) {
        for (const TThresholdMethod method :
             {TThresholdMethod::Otsu, TThresholdMethod::IsoData, TThresholdMethod::Minimum}) {
            // Stays empty when AutoThreshold refuses, so that the two routes are compared on
            // failure as well as on success.
            std::optional<TAutoThresholdResult> expected;
            try {
                expected = AutoThreshold(grid, image, c.Weights, method, c.Gamma);
            } catch (const ECanopyError&) {
            }
            // The calls have a fixed order: Reset with the web, weights and gamma, Start with the
            // image's rows, Rows for each chunk, then Choose. Reset comes again for each method,
            // so every round gathers afresh.
            ASSERT_TRUE(rows.Reset(grid.GetGridLoc(), c.Weights, c.Gamma));
            rows.Start(RowsOf(image));
            // 40 is not a multiple of 7, so the last chunk starts at row 35 and holds only 5 rows.
            for (int first = 0; first < 40; first += 7)
                rows.Rows(first, std::min(7, 40 - first));
            if (!expected) {
                // A refusal has to come out as an exception here; an empty result is kept for rows
                // that do not belong to the image or web.
                EXPECT_THROW(rows.Choose(grid, image, method), ECanopyError);
                continue;
            }
            const std::optional<TAutoThresholdResult> chosen = rows.Choose(grid, image, method);
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(chosen->Level, expected->Level);
            EXPECT_EQ(chosen->CorrectedLevel, expected->CorrectedLevel);
            EXPECT_EQ(chosen->BarPosition, expected->BarPosition);
        }
    }
}

// Nothing is chosen from rows that are not all of this image under this web,
// nor for weights that AutoThreshold refuses (it is left to say why).
TEST(SkyHistogramRows, ChoosesNothingFromAnotherImageOrWebOrPart) {
    TBitmap image(60, 40);
    FillTwoPopulations(image);
    TBitmap other(60, 40);
    TGrid grid;
    grid.SetGridLoc({30, 20, 15, 0.0});
    TSkyHistogramRows rows;
    ASSERT_TRUE(rows.Reset(grid.GetGridLoc(), Weights(1, 1, 1), std::nullopt));
    rows.Start(RowsOf(image));
    rows.Rows(0, 39);
    EXPECT_FALSE(rows.Choose(grid, image, TThresholdMethod::Otsu)); // one row short
    // The Choose that found nothing leaves the gathered rows in place, so adding the last row is
    // enough to complete them.
    rows.Rows(39, 1);
    EXPECT_TRUE(rows.Choose(grid, image, TThresholdMethod::Otsu));
    // The other image has the same size, so matching dimensions alone must not be accepted.
    EXPECT_FALSE(rows.Choose(grid, other, TThresholdMethod::Otsu));
    TGrid moved;
    // A shift of one pixel changes which pixels are inside the circle, so the histogram no longer
    // fits the web.
    moved.SetGridLoc({31, 20, 15, 0.0});
    EXPECT_FALSE(rows.Choose(moved, image, TThresholdMethod::Otsu));
    EXPECT_FALSE(rows.Reset(grid.GetGridLoc(), Weights(-1, 1, 1), std::nullopt));
    EXPECT_FALSE(rows.Reset(grid.GetGridLoc(), Weights(1, 0, 1), 2.2));
    // After a refused Reset, Start and Rows may still be called, but Choose must find nothing and
    // must not fall back on the counts gathered before it.
    rows.Start(RowsOf(image));
    rows.Rows(0, 40);
    EXPECT_FALSE(rows.Choose(grid, image, TThresholdMethod::Otsu));
}

} // namespace
} // namespace zv
