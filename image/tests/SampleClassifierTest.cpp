// SPDX-License-Identifier: MIT
#include "image/SampleClassifier.h"
#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/SkyClassifier.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace zv {
namespace {

TBW_Info Params(double threshold, double red, double green, double blue) {
    TBW_Info params;
    params.SetValues(threshold, red, green, blue);
    return params;
}

TEST(SampleClassifierTest, AtTheEightBitScaleItIsTheEightBitRule) {
    for (const TBW_Info& params : {TBW_Info(), Params(0.6, 1, 1, 1), Params(0.5, 128 / 255.0, 1, 1),
                                   Params(0.2, 0, 0, 1), Params(0.37, -0.4, 2.5, 1e-3)}) {
        EXPECT_EQ(ThresholdLevelOnScale(params, 255), ThresholdLevel(params));
        for (int v : {0, 1, 99, 127, 128, 200, 254, 255})
            EXPECT_EQ(WeightedSumOnScale(params, uint16_t(v), uint16_t(255 - v), uint16_t(v / 2)),
                      WeightedSum(params, uint8_t(v), uint8_t(255 - v), uint8_t(v / 2)));
    }
}

TEST(SampleClassifierTest, GreyTableHoldsForWeightsOfMixedSigns) {
    const TBW_Info params = Params(0.1, -1, 0.7, 0.9);
    const TSampleClassifier classifier(params, 65535);
    for (int v = 0; v <= 65535; v += 97)
        ASSERT_EQ(classifier.IsGreySky(uint16_t(v)),
                  classifier.IsSky(uint16_t(v), uint16_t(v), uint16_t(v)));
    std::vector<uint16_t> row = {0, 30000, 65535};
    std::vector<uint8_t> bw(3, 7);
    classifier.ClassifyRowToBytes(row.data(), 1, bw.data(), 3);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bw[size_t(x)], classifier.IsGreySky(row[size_t(x)]) ? 255 : 0);
    // One made for colour samples has no table and gives grey rows the same.
    std::vector<uint8_t> colourBw(3, 7);
    TSampleClassifier(params, 65535, 3).ClassifyRowToBytes(row.data(), 1, colourBw.data(), 3);
    EXPECT_EQ(colourBw, bw);
}

// Every distinct colour of the sample photograph.
std::set<std::tuple<uint8_t, uint8_t, uint8_t>> SampleColours() {
    std::vector<uint8_t> file;
    ReadFileBytes(ZV_SAMPLE_PHOTOGRAPH, file);
    const TJpegSize size = ReadJpegHeader(file, ZV_SAMPLE_PHOTOGRAPH);
    TBitmap picture;
    DecodeJpeg(file, ZV_SAMPLE_PHOTOGRAPH, picture, size.Width, size.Height);
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            colours.emplace(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    return colours;
}

// A 16-bit copy of an 8-bit photograph (every value times 257) is the same
// photograph to the rule at every position of the threshold bar, for the
// weights of the bars' ends (all colours, blue alone). Between them the
// 16-bit scale is finer: the threshold level is truncated 257 times closer.
TEST(SampleClassifierTest, SixteenBitCopyOfTheSampleClassifiesAsTheSample) {
    const auto colours = SampleColours();
    ASSERT_GT(colours.size(), 1000u);
    for (const TBW_Info& weights : {Params(0, 1, 1, 1), Params(0, 0, 0, 1), Params(0, 1, 0, 1)}) {
        // The sums do not depend on the threshold.
        std::vector<std::pair<double, double>> sums;
        for (const auto& [b, g, r] : colours)
            sums.emplace_back(WeightedSum(weights, b, g, r),
                              WeightedSumOnScale(weights, uint16_t(b * 257), uint16_t(g * 257),
                                                 uint16_t(r * 257)));
        int differences = 0;
        for (int bar = 0; bar <= 1000; ++bar) {
            const TBW_Info params = Params(bar / 1000.0, weights.GetRedWeight(),
                                           weights.GetGreenWeight(), weights.GetBlueWeight());
            const double eight = ThresholdLevel(params);
            const double sixteen = ThresholdLevelOnScale(params, 65535);
            for (const auto& [s8, s16] : sums)
                differences += (s8 > eight) != (s16 > sixteen);
        }
        EXPECT_EQ(differences, 0) << "weights " << weights.GetRedWeight() << " "
                                  << weights.GetGreenWeight() << " " << weights.GetBlueWeight();
    }
}

} // namespace
} // namespace zv
