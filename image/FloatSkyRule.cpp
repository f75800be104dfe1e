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

// The power of two 2^scale, 0 <= scale <= 40, that makes every weight an
// integer, the smallest there is; -1 if none does. Non-finite weights have
// none.
int IntegerScale(double blue, double green, double red) {
    for (int scale = 0; scale <= 40; ++scale) {
        const double b = std::ldexp(blue, scale);
        const double g = std::ldexp(green, scale);
        const double r = std::ldexp(red, scale);
        if (b == std::floor(b) && g == std::floor(g) && r == std::floor(r))
            return std::isfinite(b + g + r) ? scale : -1;
    }
    return -1;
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
    if (MakeIntegerSkyRule(params, level).Exact) {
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

TIntegerSkyRule MakeIntegerSkyRule(const TBW_Info& params, double level) {
    TIntegerSkyRule rule;
    const double blue = params.GetBlueWeight();
    const double green = params.GetGreenWeight();
    const double red = params.GetRedWeight();
    const int scale = IntegerScale(blue, green, red);
    if (scale < 0 || std::isnan(level))
        return rule;
    const double b = std::ldexp(blue, scale);
    const double g = std::ldexp(green, scale);
    const double r = std::ldexp(red, scale);
    // Every product and partial sum is then a multiple of 2^-scale below
    // 2^24 of them: exact in a float's 24 bits.
    if (!(255.0 * (std::fabs(b) + std::fabs(g) + std::fabs(r)) < kFloatIntegers))
        return rule;
    rule.Exact = true;
    rule.Blue = int64_t(b);
    rule.Green = int64_t(g);
    rule.Red = int64_t(r);
    // The level is an integer, so a whole number of units too.
    const double beyondSums = 0x1p40;
    const double units = std::ldexp(std::fmin(std::fmax(level, -0x1p24), 0x1p24), scale);
    rule.Level = int64_t(std::fmin(std::fmax(units, -beyondSums), beyondSums));
    return rule;
}

} // namespace zv
