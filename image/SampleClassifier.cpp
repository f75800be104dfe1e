// SPDX-License-Identifier: MIT
#include "image/SampleClassifier.h"

#include "platform/Extended.h"

namespace zv {

// Tells sky from canopy by comparing a pixel's weighted sum with a threshold level on the same
// scale. The constructor computes the level once and, for a single channel, runs IsSky over each
// value up to maxValue to fill a table. ClassifyRowToBytes then goes through IsSkyPixel, which
// looks grey values up unchecked, so they must not exceed maxValue.
double ThresholdLevelOnScale(const TBW_Info& params, int maxValue) {
    const Extended weights = (Extended(params.GetRedWeight()) + Extended(params.GetGreenWeight())) +
                             Extended(params.GetBlueWeight());
    return ToDouble(
        TruncExtended(Extended(params.GetThreshold()) * weights * Extended(double(maxValue))));
}

double WeightedSumOnScale(const TBW_Info& params, uint16_t blue, uint16_t green, uint16_t red) {
    // The grouping matters: each step rounds, so another order could tip a pixel whose sum lies
    // right at the level.
    const Extended sum = (Extended(double(blue)) * Extended(params.GetBlueWeight()) +
                          Extended(double(green)) * Extended(params.GetGreenWeight())) +
                         Extended(double(red)) * Extended(params.GetRedWeight());
    return ToDouble(sum);
}

TSampleClassifier::TSampleClassifier(const TBW_Info& params, int maxValue, int channels)
    : Params(params), Level(ThresholdLevelOnScale(params, maxValue)),
      GreySky(channels == 1 ? size_t(maxValue) + 1 : 0) {
    for (size_t v = 0; v < GreySky.size(); ++v)
        GreySky[v] = IsSky(uint16_t(v), uint16_t(v), uint16_t(v)) ? 1 : 0;
}

// Samples run red, green, blue but IsSky takes blue first, hence index 2 before 0.
bool TSampleClassifier::IsSkyPixel(const uint16_t* pixel, int channels) const {
    return channels == 1 && !GreySky.empty()
               ? GreySky[pixel[0]] != 0
               : IsSky(pixel[channels == 1 ? 0 : 2], pixel[channels == 1 ? 0 : 1], pixel[0]);
}

void TSampleClassifier::ClassifyRowToBytes(const uint16_t* samples, int channels, uint8_t* target,
                                           int width) const {
    for (int x = 0; x < width; ++x)
        target[x] = IsSkyPixel(samples + (channels == 1 ? x : 3 * x), channels) ? 255 : 0;
}

} // namespace zv
