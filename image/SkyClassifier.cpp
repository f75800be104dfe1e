// SPDX-License-Identifier: MIT
#include "image/SkyClassifier.h"

#include "image/BWImage.h"
#include "image/FloatSkyRule.h"
#include "platform/CpuFeatures.h"
#include "platform/Extended.h"
#include "platform/Trunc.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef ZV_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace zv {

static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

namespace {

// The smallest r in 0..255 with sky(r), or 256, for a sky(r) that is false up
// to some r and true from there on: a gallop from the guess brackets the
// change, bisection finds it.
template <class TSky> int FindFirstSky(const TSky& sky, int guess) {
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

inline void StoreWord(uint8_t* p, uint64_t word) {
    std::memcpy(p, &word, sizeof word);
}

// Per set of eight canopy bits, the eight bytes of those pixels: 0 where the
// bit is set, 255 where it is not.
constexpr std::array<uint64_t, 256> kSkyBytesOfCanopyBits = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned i = 0; i < 8; ++i)
            if (!(bits >> i & 1))
                table[bits] |= uint64_t(0xFF) << (8 * i);
    return table;
}();

// 1 when the B G R pixel at p is canopy: its red, counted the table's way,
// lies below its pair's first sky red, so the difference is negative.
template <unsigned Flip>
inline unsigned CanopyBit(const uint16_t* __restrict table, const uint8_t* p) {
    uint16_t greenBlue;
    std::memcpy(&greenBlue, p, sizeof greenBlue);
    return unsigned(int(p[2] ^ Flip) - int(table[greenBlue])) >> 31;
}

// The canopy bits of eight pixels, bit i for pixel i: eight independent
// look-ups joined as a tree of sums with small scales, which compile to one
// address computation each (as multiply-adds they cannot carry: every bit
// is 0 or 1).
template <unsigned Flip>
inline unsigned CanopyBitsOfEight(const uint16_t* __restrict table, const uint8_t* source) {
    const unsigned c0 = CanopyBit<Flip>(table, source), c1 = CanopyBit<Flip>(table, source + 3),
                   c2 = CanopyBit<Flip>(table, source + 6), c3 = CanopyBit<Flip>(table, source + 9),
                   c4 = CanopyBit<Flip>(table, source + 12),
                   c5 = CanopyBit<Flip>(table, source + 15),
                   c6 = CanopyBit<Flip>(table, source + 18),
                   c7 = CanopyBit<Flip>(table, source + 21);
    const unsigned low = (c0 + 2 * c1) + 4 * (c2 + 2 * c3);
    const unsigned high = (c4 + 2 * c5) + 4 * (c6 + 2 * c7);
    return low + 16 * high;
}

// One byte out a pixel, eight pixels a step; the flip is a constant so that
// a pixel costs three loads and about three plain operations.
template <unsigned Flip>
void ClassifyRowToBytesPortable(const uint16_t* __restrict table, const uint8_t* __restrict source,
                                uint8_t* __restrict target, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8, source += 24, target += 8)
        StoreWord(target, kSkyBytesOfCanopyBits[CanopyBitsOfEight<Flip>(table, source)]);
    for (; x < width; ++x, source += 3, ++target)
        *target = CanopyBit<Flip>(table, source) ? 0 : 255;
}

#ifdef ZV_HAVE_AVX2_KERNELS

// Eight pixels a step with one byte out each, decided by the float rule: the components as floats,
// the weighted sum, two comparisons and one 8-byte store from the canopy lanes' sign bits. A step
// with a pixel between the rule's two bounds takes all eight from the table. Returns the pixels
// done.
__attribute__((target("avx2"))) int ClassifyRowToBytesAvx2(const TFloatSkyRule& rule,
                                                           const uint16_t* table, unsigned flip,
                                                           const uint8_t* source, uint8_t* target,
                                                           int width) {
    const __m256i blueIndex =
        _mm256_setr_epi8(0, -1, -1, -1, 3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1, //
                         0, -1, -1, -1, 3, -1, -1, -1, 6, -1, -1, -1, 9, -1, -1, -1);
    const __m256i greenIndex =
        _mm256_setr_epi8(1, -1, -1, -1, 4, -1, -1, -1, 7, -1, -1, -1, 10, -1, -1, -1, //
                         1, -1, -1, -1, 4, -1, -1, -1, 7, -1, -1, -1, 10, -1, -1, -1);
    const __m256i redIndex =
        _mm256_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11, -1, -1, -1, //
                         2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11, -1, -1, -1);
    const __m256 blueWeight = _mm256_set1_ps(rule.BlueWeight);
    const __m256 greenWeight = _mm256_set1_ps(rule.GreenWeight);
    const __m256 redWeight = _mm256_set1_ps(rule.RedWeight);
    const __m256 skyAbove = _mm256_set1_ps(rule.SkyAbove);
    const __m256 canopyUpTo = _mm256_set1_ps(rule.CanopyUpTo);
    int x = 0;
    // The second load reads 28 bytes from the step's start: two pixels more.
    for (; x + 10 <= width; x += 8, source += 24, target += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 12));
        const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
        const __m256 blue = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(pixels, blueIndex));
        const __m256 green = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(pixels, greenIndex));
        const __m256 red = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(pixels, redIndex));
        const __m256 sum = _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(blue, blueWeight), _mm256_mul_ps(green, greenWeight)),
            _mm256_mul_ps(red, redWeight));
        const unsigned sky = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(sum, skyAbove, _CMP_GT_OQ)));
        const unsigned notCanopy =
            unsigned(_mm256_movemask_ps(_mm256_cmp_ps(sum, canopyUpTo, _CMP_GT_OQ)));
        unsigned canopy = ~sky & 0xFF;
        if (sky != notCanopy) [[unlikely]]
            canopy =
                flip ? CanopyBitsOfEight<0xFF>(table, source) : CanopyBitsOfEight<0>(table, source);
        StoreWord(target, kSkyBytesOfCanopyBits[canopy]);
    }
    return x;
}

#endif

} // namespace

template <class TNumber> double ThresholdLevelIn(const TBW_Info& params) {
    const TNumber weights = (TNumber(params.GetRedWeight()) + TNumber(params.GetGreenWeight())) +
                            TNumber(params.GetBlueWeight());
    return ToDouble(TruncExtended(TNumber(params.GetThreshold()) * weights * TNumber(255.0)));
}

template <class TNumber>
double WeightedSumIn(const TBW_Info& params, uint8_t blue, uint8_t green, uint8_t red) {
    const TNumber sum = (TNumber(double(blue)) * TNumber(params.GetBlueWeight()) +
                         TNumber(double(green)) * TNumber(params.GetGreenWeight())) +
                        TNumber(double(red)) * TNumber(params.GetRedWeight());
    return ToDouble(sum);
}

template double ThresholdLevelIn<TExtended>(const TBW_Info&);
template double WeightedSumIn<TExtended>(const TBW_Info&, uint8_t, uint8_t, uint8_t);
#if LDBL_MANT_DIG == 64
template double ThresholdLevelIn<long double>(const TBW_Info&);
template double WeightedSumIn<long double>(const TBW_Info&, uint8_t, uint8_t, uint8_t);
#endif

double ThresholdLevel(const TBW_Info& params) {
    return ThresholdLevelIn<Extended>(params);
}

double WeightedSum(const TBW_Info& params, uint8_t blue, uint8_t green, uint8_t red) {
    return WeightedSumIn<Extended>(params, blue, green, red);
}

TSkyClassifier::TSkyClassifier(const TBW_Info& params) {
    Build(params);
}

void TSkyClassifier::SetParams(const TBW_Info& params) {
    // Bit for bit, so that a NaN weight counts as the same weight.
    const auto same = [](double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    if (same(params.GetThreshold(), Params.GetThreshold()) &&
        same(params.GetRedWeight(), Params.GetRedWeight()) &&
        same(params.GetGreenWeight(), Params.GetGreenWeight()) &&
        same(params.GetBlueWeight(), Params.GetBlueWeight()))
        return;
    Build(params);
}

void TSkyClassifier::Build(const TBW_Info& params) {
    Params = params;
    Level = ThresholdLevel(params);
    FloatRule = MakeFloatSkyRule(params, Level);
    Tabled = false;
    RedFlip = 0;
    const double wR = params.GetRedWeight();
    const double wG = params.GetGreenWeight();
    const double wB = params.GetBlueWeight();
    if (!std::isfinite(wR) || !std::isfinite(wG) || !std::isfinite(wB))
        return;
    Tabled = true;
    RedFlip = std::signbit(wR) ? 0xFF : 0;
    FirstSky.assign(kFirstSkyTableSize, 256);
    const TIntegerSkyRule exact = MakeIntegerSkyRule(params, Level);
    if (exact.Exact) {
        BuildFromIntegers(exact);
        return;
    }
    // Every product of a component with its weight is exact in extended
    // precision, so it can be formed once per component value.
    Extended blueTerms[256], greenTerms[256], redTerms[256];
    for (int v = 0; v < 256; ++v) {
        blueTerms[v] = Extended(double(v)) * Extended(wB);
        greenTerms[v] = Extended(double(v)) * Extended(wG);
        redTerms[v] = Extended(double(v ^ RedFlip)) * Extended(wR);
    }
    const double level = Level;
    const double slope = std::fabs(wR);
    const double inverseSlope = 1.0 / slope;
    const double redAtZero = ToDouble(redTerms[0]);
    // Below this bound no sum can leave the double range, so the plain
    // conversion is exact rounding.
    const bool inRange = std::fabs(wR) + std::fabs(wG) + std::fabs(wB) < 1e300;
    if (slope == 0) {
        // A zero red term adds exactly nothing: each pair is sky for every
        // red value or for none, and one sum decides it.
        for (int green = 0; green < 256; ++green)
            for (int blue = 0; blue < 256; ++blue) {
                const Extended sum = (blueTerms[blue] + greenTerms[green]) + redTerms[0];
                if ((inRange ? double(sum) : ToDouble(sum)) > level)
                    FirstSky[size_t(green) << 8 | size_t(blue)] = 0;
            }
        return;
    }
    for (int green = 0; green < 256; ++green)
        for (int blue = 0; blue < 256; ++blue) {
            // The same two roundings as the formula: (B*wB + G*wG), then + R*wR.
            const Extended blueGreen = blueTerms[blue] + greenTerms[green];
            const auto sky = [&](int r) {
                const Extended sum = blueGreen + redTerms[r];
                return (inRange ? double(sum) : ToDouble(sum)) > level;
            };
            int guess = 0;
            if (slope > 0) {
                // A linear estimate in doubles; FindFirstSky corrects it exactly.
                double estimate = (level - ToDouble(blueGreen) - redAtZero) * inverseSlope;
                if (!(estimate > -2.0)) // NaN too
                    estimate = -2.0;
                if (estimate > 300.0)
                    estimate = 300.0;
                guess = Trunc(estimate) + 1;
            }
            FirstSky[size_t(green) << 8 | size_t(blue)] = uint16_t(FindFirstSky(sky, guess));
        }
}

void TSkyClassifier::BuildFromIntegers(const TIntegerSkyRule& rule) {
    // Counted the table's way, red adds r * slope to the pair's sum: for a
    // negative weight r is 255 - red, and 255 * weight joins the pair's part.
    const int64_t slope = rule.Red < 0 ? -rule.Red : rule.Red;
    const int64_t redAtZero = RedFlip ? 255 * rule.Red : 0;
    for (int green = 0; green < 256; ++green)
        for (int blue = 0; blue < 256; ++blue) {
            const int64_t pair = blue * rule.Blue + green * rule.Green + redAtZero;
            // The first r with pair + r * slope > Level.
            int64_t first;
            if (slope == 0)
                first = pair > rule.Level ? 0 : 256;
            else {
                const int64_t room = rule.Level - pair; // sky once r * slope > room
                first = (room < 0 ? -((-room + slope - 1) / slope) : room / slope) + 1;
                first = first < 0 ? 0 : first > 256 ? 256 : first;
            }
            FirstSky[size_t(green) << 8 | size_t(blue)] = uint16_t(first);
        }
}

void ClassifyRowToBytesByTable(const uint16_t* table, unsigned redFlip, const uint8_t* source,
                               uint8_t* target, int width) {
    if (redFlip)
        ClassifyRowToBytesPortable<0xFF>(table, source, target, width);
    else
        ClassifyRowToBytesPortable<0>(table, source, target, width);
}

void ClassifyRowToBytesByRule(const TFloatSkyRule& rule, const uint16_t* table, unsigned redFlip,
                              const uint8_t* source, uint8_t* target, int width) {
#ifdef ZV_HAVE_AVX2_KERNELS
    if (rule.Usable && HasAvx2()) {
        const int x = ClassifyRowToBytesAvx2(rule, table, redFlip, source, target, width);
        source += size_t(x) * 3;
        target += size_t(x);
        width -= x;
    }
#else
    (void)rule;
#endif
    ClassifyRowToBytesByTable(table, redFlip, source, target, width);
}

void TSkyClassifier::ClassifyRowToBytes(const uint8_t* source, uint8_t* target, int width) const {
    if (Tabled) {
        ClassifyRowToBytesByRule(FloatRule, FirstSky.data(), RedFlip, source, target, width);
        return;
    }
    for (int x = 0; x < width; ++x, source += 3)
        target[x] = IsSkyDirect(source[0], source[1], source[2]) ? 255 : 0;
}

void ClassifyBW(const TBitmap& source, const TSkyClassifier& classifier, TBWImage& target) {
    target.SetSize(source.Width(), source.Height());
    uint8_t* row = ClassifiedRowBuffer(source.Width());
    for (int y = 0; y < target.Height(); ++y) {
        classifier.ClassifyRowToBytes(source.ScanLine(y), row, source.Width());
        target.SetRow(y, row);
    }
}

} // namespace zv
