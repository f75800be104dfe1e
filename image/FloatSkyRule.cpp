// SPDX-License-Identifier: MIT
#include "image/FloatSkyRule.h"

#include <cmath>

namespace zv {

namespace {

// Weights are 0 or within these magnitudes, so that no float product or sum
// of a pixel's components overflows, and none but a cancelled sum comes near
// the subnormal range.
constexpr double kSmallestWeight = 0x1p-60;
constexpr double kLargestWeight = 0x1p40;
// Integers up to this magnitude are exact in a float.
constexpr double kFloatIntegers = 0x1p24;

bool InFloatRange(double weight) {
    const double magnitude = std::fabs(weight);
    return magnitude == 0 || (magnitude >= kSmallestWeight && magnitude <= kLargestWeight);
}

// Whether every weight is an integer multiple of one power of two q <= 1 and
// 255 times the sum of those multiples' magnitudes stays below 2^24: then
// every product and partial sum of a pixel is a multiple of q below 2^24 q,
// exact in floats, in doubles and in extended precision alike.
bool SumsAreExactInFloats(double blue, double green, double red) {
    for (int scale = 0; scale <= 40; ++scale) {
        const double b = std::ldexp(blue, scale);
        const double g = std::ldexp(green, scale);
        const double r = std::ldexp(red, scale);
        if (b == std::floor(b) && g == std::floor(g) && r == std::floor(r))
            return 255.0 * (std::fabs(b) + std::fabs(g) + std::fabs(r)) < kFloatIntegers;
    }
    return false;
}

// x rounded to a float upward (up) or downward.
float FloatBeyond(double x, bool up) {
    float f = float(x);
    if (up && double(f) < x)
        f = std::nextafter(f, INFINITY);
    if (!up && double(f) > x)
        f = std::nextafter(f, -INFINITY);
    return f;
}

} // namespace

TFloatSkyRule MakeFloatSkyRule(const TBW_Info& params, double level) {
    TFloatSkyRule rule;
    const double blue = params.GetBlueWeight();
    const double green = params.GetGreenWeight();
    const double red = params.GetRedWeight();
    // The level is an integer (or not finite); within 2^24 it is a float.
    if (!(std::fabs(level) <= kFloatIntegers) || !InFloatRange(blue) || !InFloatRange(green) ||
        !InFloatRange(red))
        return rule;
    rule.Usable = true;
    rule.BlueWeight = float(blue);
    rule.GreenWeight = float(green);
    rule.RedWeight = float(red);
    if (SumsAreExactInFloats(blue, green, red)) {
        rule.SkyAbove = rule.CanopyUpTo = float(level);
        return rule;
    }
    // With M = 255 (|wB| + |wG| + |wR|) the largest magnitude of any product
    // or partial sum and u = 2^-24: each weight rounded to a float is off by
    // at most u |w|, and each of the five float operations (three products,
    // two sums, in any order, fused or not) adds at most u times its result,
    // so the float sum is within 4.001 u M of the real sum, plus 2^-125 an
    // operation should a result be flushed to zero. The exact rule's sum is
    // within 2^-52 M of it: its products are exact, its two sums round to 64
    // bits and the result to a double. A float sum above level + d, with d
    // the two bounds together, is then a real sum above level + 2^-52 M and a
    // rule's sum above the level: sky; one at most level - d is canopy.
    // d = 2^-20 M + 2^-120 covers both four times over, which leaves room
    // for the roundings of d and of the bounds themselves.
    const double largest = 255.0 * (std::fabs(blue) + std::fabs(green) + std::fabs(red));
    const double margin = 0x1p-20 * largest + 0x1p-120;
    rule.SkyAbove = FloatBeyond(level + margin, true);
    rule.CanopyUpTo = FloatBeyond(level - margin, false);
    return rule;
}

} // namespace zv
