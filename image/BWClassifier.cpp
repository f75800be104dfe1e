#include "image/BWClassifier.h"

#include "platform/Trunc.h"

#include <cfloat>
#include <cmath>

namespace zv {

namespace {

// Rounds to the nearest double like a hardware conversion, but with overflow
// to infinity spelled out (a long double beyond the double range has no
// defined conversion in the language).
double ToDouble(long double x) {
    // Half an ulp above DBL_MAX: from here on, rounding to nearest overflows.
    static const long double Overflow = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 1024 - 54);
    if (x >= Overflow)
        return HUGE_VAL;
    if (x <= -Overflow)
        return -HUGE_VAL;
    return double(x);
}

} // namespace

double ThresholdLevel(const TBW_Info& params) {
    const long double weights =
        (static_cast<long double>(params.GetRedWeight()) + params.GetGreenWeight()) +
        params.GetBlueWeight();
    // truncl is defined for every value, NaN and infinities included.
    return ToDouble(std::truncl(params.GetThreshold() * weights * 255.0L));
}

double WeightedSum(const TBW_Info& params, uint8_t blue, uint8_t green, uint8_t red) {
    const long double sum = (static_cast<long double>(blue) * params.GetBlueWeight() +
                             static_cast<long double>(green) * params.GetGreenWeight()) +
                            static_cast<long double>(red) * params.GetRedWeight();
    return ToDouble(sum);
}

TSkyClassifier::TSkyClassifier(const TBW_Info& params)
    : Params(params), Level(ThresholdLevel(params)) {
    const double wR = params.GetRedWeight();
    if (!std::isfinite(wR) || !std::isfinite(params.GetGreenWeight()) ||
        !std::isfinite(params.GetBlueWeight()))
        return;
    Tabled = true;
    RedFlip = std::signbit(wR) ? 0xFF : 0;
    FirstSky.resize(size_t(1) << 16);
    // Linear estimate of the first sky red value, corrected exactly below.
    const long double slope = std::fabs(static_cast<long double>(wR));
    for (int blue = 0; blue < 256; ++blue)
        for (int green = 0; green < 256; ++green) {
            int guess = 0;
            if (slope > 0) {
                const long double atZero =
                    WeightedSum(params, uint8_t(blue), uint8_t(green), RedFlip);
                const long double estimate = (Level - atZero) / slope;
                // fmax turns NaN into the lower bound.
                guess = Trunc(std::fmin(std::fmax(estimate, -2.0L), 300.0L)) + 1;
            }
            FirstSky[size_t(blue) << 8 | size_t(green)] =
                uint16_t(FindFirstSky(uint8_t(blue), uint8_t(green), guess));
        }
}

// The smallest r in 0..255 with sky at red r ^ RedFlip, or 256: a gallop from
// the guess to bracket the change, then bisection.
int TSkyClassifier::FindFirstSky(uint8_t blue, uint8_t green, int guess) const {
    const auto sky = [&](int r) { return IsSkyDirect(blue, green, uint8_t(r ^ RedFlip)); };
    guess = guess < 0 ? 0 : guess > 255 ? 255 : guess;
    int lo; // not sky, or -1
    int hi; // sky, or 256
    if (sky(guess)) {
        hi = guess;
        lo = guess - 1;
        for (int step = 1; lo >= 0 && sky(lo); step *= 2) {
            hi = lo;
            lo -= step;
        }
        if (lo < -1)
            lo = -1;
    } else {
        lo = guess;
        hi = guess + 1;
        for (int step = 1; hi <= 255 && !sky(hi); step *= 2) {
            lo = hi;
            hi += step;
        }
        if (hi > 256)
            hi = 256;
    }
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (sky(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

void TSkyClassifier::ClassifyRow(const uint8_t* source, uint8_t* target, int width) const {
    if (!Tabled) {
        for (int x = 0; x < width; ++x, source += 3, target += 3) {
            const uint8_t value = IsSkyDirect(source[0], source[1], source[2]) ? 255 : 0;
            target[0] = target[1] = target[2] = value;
        }
        return;
    }
    const uint16_t* table = FirstSky.data();
    const unsigned flip = RedFlip;
    for (int x = 0; x < width; ++x, source += 3, target += 3) {
        const unsigned index = unsigned(source[0]) << 8 | source[1];
        const uint8_t value = (source[2] ^ flip) >= table[index] ? 255 : 0;
        target[0] = target[1] = target[2] = value;
    }
}

void ClassifyBW(const TBitmap& source, const TBW_Info& params, TBitmap& target) {
    target.SetSize(source.Width(), source.Height());
    if (target.Empty())
        return;
    const TSkyClassifier classifier(params);
    for (int y = 0; y < source.Height(); ++y)
        classifier.ClassifyRow(source.ScanLine(y), target.ScanLine(y), source.Width());
}

} // namespace zv
