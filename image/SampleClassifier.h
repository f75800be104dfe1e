// SPDX-License-Identifier: MIT
#pragma once

#include "image/uBW_Info.h"

#include <cstdint>
#include <vector>

namespace zv {

// The black/white rule on a source's own scale 0 to maxValue (255 for 8-bit
// samples, 65535 for 16-bit ones): threshold level
// T = trunc(t * ((wR + wG) + wB) * maxValue) and weighted sum
// S = (B * wB + G * wG) + R * wR, both in extended precision and compared as
// doubles; a pixel is sky when S > T. At 255 these are the 8-bit rule's.
double ThresholdLevelOnScale(const TBW_Info& params, int maxValue);
double WeightedSumOnScale(const TBW_Info& params, uint16_t blue, uint16_t green, uint16_t red);

// Classifies rows of samples (TSampleRowSink's rows) by that rule. A grey or
// single-colour source (red = green = blue) is classified through a table of
// every level, which holds for any weights; colour samples are classified
// pixel by pixel with the formula itself.
class TSampleClassifier {
public:
    // channels: the samples' (1 or 3); the table of every level is built
    // for a single channel only, as colour samples never read it.
    TSampleClassifier(const TBW_Info& params, int maxValue, int channels = 1);

    bool IsSky(uint16_t blue, uint16_t green, uint16_t red) const {
        return WeightedSumOnScale(Params, blue, green, red) > Level;
    }
    // For a classifier of a single channel.
    bool IsGreySky(uint16_t value) const { return GreySky[value] != 0; }

    // Writes width pixels of one byte each, 255 (sky) or 0 (canopy), into
    // target from width pixels of channels (1 or 3: red, green, blue)
    // samples.
    void ClassifyRowToBytes(const uint16_t* samples, int channels, uint8_t* target,
                            int width) const;

private:
    bool IsSkyPixel(const uint16_t* pixel, int channels) const;

    TBW_Info Params;
    double Level = 0;
    // Per level 0 to maxValue of a grey source, 1 when it is sky; empty for
    // colour samples.
    std::vector<uint8_t> GreySky;
};

} // namespace zv
