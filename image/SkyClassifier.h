// SPDX-License-Identifier: MIT
#pragma once

#include "image/FloatSkyRule.h"
#include "image/uBW_Info.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <vector>

namespace zv {

class TBWImage;

// The black/white rule, evaluated exactly as written: threshold level
// T = trunc(t * ((wR + wG) + wB) * 255) and weighted sum
// S = (B * wB + G * wG) + R * wR, both in extended precision and compared as
// doubles; a pixel is sky when S > T.
double ThresholdLevel(const TBW_Info& params);
double WeightedSum(const TBW_Info& params, uint8_t blue, uint8_t green, uint8_t red);

// The same two formulas in a chosen 64-bit-significand type: TExtended, and
// long double where it has that format; the two above use Extended. For the
// tests that hold the exact type against the processor's.
template <class TNumber> double ThresholdLevelIn(const TBW_Info& params);
template <class TNumber>
double WeightedSumIn(const TBW_Info& params, uint8_t blue, uint8_t green, uint8_t red);

// The first-sky table that the row kernels read: per green << 8 | blue (a
// pixel's first two bytes read as one little-endian word) the first
// (red ^ redFlip) that is sky, 256 if none.
constexpr size_t kFirstSkyTableSize = size_t(1) << 16;

// Writes width pixels of one byte each, 255 (sky) or 0 (canopy), into target
// from the 24-bit pixels of source, by a table of kFirstSkyTableSize entries:
// sky when (red ^ redFlip) >= table[green << 8 | blue]. redFlip is 0, or 0xFF
// for a table that counts red downward.
void ClassifyRowToBytesByTable(const uint16_t* table, unsigned redFlip, const uint8_t* source,
                               uint8_t* target, int width);

// The same by the float rule where the processor runs its SIMD kernel and the
// rule is usable, by the table for the rest; table and rule must come from
// the same parameters.
void ClassifyRowToBytesByRule(const TFloatSkyRule& rule, const uint16_t* table, unsigned redFlip,
                              const uint8_t* source, uint8_t* target, int width);

// Classifies pixels by that rule. With finite weights the sum is monotone in
// the red component for every blue/green pair (both products B * wB and
// G * wG are exact in extended precision, and rounding is monotone), so the
// classifier keeps, per blue/green pair, the first red value that makes sky
// and a pixel costs one table look-up. Non-finite weights are classified
// pixel by pixel with the formula itself.
class TSkyClassifier {
public:
    explicit TSkyClassifier(const TBW_Info& params);
    // Classifies by params from now on. The table is rebuilt in the memory it
    // has, and only when params differ from those in force.
    void SetParams(const TBW_Info& params);

    // The rule evaluated directly.
    bool IsSkyDirect(uint8_t blue, uint8_t green, uint8_t red) const {
        return WeightedSum(Params, blue, green, red) > Level;
    }
    bool IsSky(uint8_t blue, uint8_t green, uint8_t red) const {
        if (!Tabled)
            return IsSkyDirect(blue, green, red);
        return (red ^ RedFlip) >= FirstSky[size_t(green) << 8 | blue];
    }
    // Writes width pixels of one byte each, 255 (sky) or 0 (canopy), into
    // target from the 24-bit pixels of source.
    void ClassifyRowToBytes(const uint8_t* source, uint8_t* target, int width) const;

private:
    void Build(const TBW_Info& params);
    // The table in integer arithmetic, for a rule whose sums are exact.
    void BuildFromIntegers(const TIntegerSkyRule& rule);

    TBW_Info Params;
    double Level = 0;
    bool Tabled = false;
    // 0xFF when the red weight is negative: the table then counts red downward.
    uint8_t RedFlip = 0;
    // The first-sky table, kFirstSkyTableSize entries.
    std::vector<uint16_t> FirstSky;
    // The same rule in floats, for the SIMD kernel.
    TFloatSkyRule FloatRule;
};

// Makes target a black/white image of source's size by the classifier's rule.
void ClassifyBW(const TBitmap& source, const TSkyClassifier& classifier, TBWImage& target);

} // namespace zv
