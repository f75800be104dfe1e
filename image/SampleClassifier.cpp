// SPDX-License-Identifier: MIT
#include "image/SampleClassifier.h"

#include "platform/Extended.h"

#include <cstring>

namespace zv {

double ThresholdLevelOnScale(const TBW_Info& params, int maxValue) {
    const Extended weights = (Extended(params.GetRedWeight()) + Extended(params.GetGreenWeight())) +
                             Extended(params.GetBlueWeight());
    return ToDouble(
        TruncExtended(Extended(params.GetThreshold()) * weights * Extended(double(maxValue))));
}

double WeightedSumOnScale(const TBW_Info& params, uint16_t blue, uint16_t green, uint16_t red) {
    const Extended sum = (Extended(double(blue)) * Extended(params.GetBlueWeight()) +
                          Extended(double(green)) * Extended(params.GetGreenWeight())) +
                         Extended(double(red)) * Extended(params.GetRedWeight());
    return ToDouble(sum);
}

TSampleClassifier::TSampleClassifier(const TBW_Info& params, int maxValue)
    : Params(params), Level(ThresholdLevelOnScale(params, maxValue)),
      GreySky(size_t(maxValue) + 1) {
    for (int v = 0; v <= maxValue; ++v)
        GreySky[size_t(v)] = IsSky(uint16_t(v), uint16_t(v), uint16_t(v)) ? 1 : 0;
}

void TSampleClassifier::ClassifyRow(const uint16_t* samples, int channels, uint8_t* target,
                                    int width) const {
    for (int x = 0; x < width; ++x) {
        const bool sky = channels == 1
                             ? GreySky[samples[x]] != 0
                             : IsSky(samples[3 * x + 2], samples[3 * x + 1], samples[3 * x]);
        std::memset(target + 3 * x, sky ? 255 : 0, 3);
    }
}

} // namespace zv
