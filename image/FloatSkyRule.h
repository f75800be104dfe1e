// SPDX-License-Identifier: MIT
#pragma once

#include "image/uBW_Info.h"

#include <cstdint>

namespace zv {

// The black/white rule in single precision, for eight pixels at once in SIMD
// registers. The weighted sum formed in floats differs from the exact rule's
// sum by less than a bound that follows from the weights alone, so it decides
// every pixel whose float sum lies beyond that bound from the level; the
// first-sky table decides the few within it. When every product and sum of
// the rule is exact in floats the bound is zero and the floats decide alone.
struct TFloatSkyRule {
    bool Usable = false;
    float BlueWeight = 0;
    float GreenWeight = 0;
    float RedWeight = 0;
    // Sky when the float sum exceeds SkyAbove, canopy when it is at most
    // CanopyUpTo; the table decides between the two. Both are the level
    // itself when the float sum is exact.
    float SkyAbove = 0;
    float CanopyUpTo = 0;

    bool Exact() const { return SkyAbove == CanopyUpTo; }
};

// The rule for params, whose threshold level (ThresholdLevel) is level; not
// usable for weights or levels outside the range where the bound holds.
TFloatSkyRule MakeFloatSkyRule(const TBW_Info& params, double level);

// The rule in integers, for weights that are small integer multiples of one
// power of two q <= 1: a pixel is sky when B * Blue + G * Green + R * Red
// exceeds Level, all in units of q. Every product and sum of the rule is
// then exact in floats, doubles and extended precision alike, so this is the
// rule itself.
struct TIntegerSkyRule {
    bool Exact = false;
    int64_t Blue = 0;
    int64_t Green = 0;
    int64_t Red = 0;
    // The level in units of q, brought within 2^40 either way: beyond every
    // sum, which stays below 2^24.
    int64_t Level = 0;
};

TIntegerSkyRule MakeIntegerSkyRule(const TBW_Info& params, double level);

} // namespace zv
