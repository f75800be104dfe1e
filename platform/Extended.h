// SPDX-License-Identifier: MIT
#pragma once

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>

namespace zv {

// A binary floating-point number with a 64-bit significand and rounding to
// nearest, ties to even: the extended precision in which the exposure rule
// forms its sums and products. Processors whose long double has another
// precision (quadruple on arm64, double with MSVC) would give other threshold
// levels, so this type computes it exactly in integer arithmetic. Its
// exponent is not bounded: no result of a few operations on doubles comes
// near the x87 format's range, so none overflows or underflows there either.
class TExtended {
public:
    TExtended() = default; // +0
    explicit TExtended(double x);

    friend TExtended operator+(const TExtended& a, const TExtended& b);
    friend TExtended operator*(const TExtended& a, const TExtended& b);
    // IEEE order: NaN is unordered, -0 equals +0.
    friend std::partial_ordering operator<=>(const TExtended& a, const TExtended& b);
    friend bool operator==(const TExtended& a, const TExtended& b) {
        return (a <=> b) == std::partial_ordering::equivalent;
    }

    // Toward zero to an integer value.
    TExtended Trunc() const;
    // Rounded to the nearest double (ties to even), beyond the double range
    // to infinity, below it to a subnormal or zero.
    double ToDouble() const;
    explicit operator double() const { return ToDouble(); }

    bool IsNan() const { return Kind == TKind::NaN; }
    bool IsInfinite() const { return Kind == TKind::Infinity; }
    bool IsZero() const { return Kind == TKind::Zero; }
    bool IsNegative() const { return Negative; }
    // A finite nonzero value is Significand() * 2^Exponent(), with the
    // significand's top bit set.
    uint64_t Significand() const { return Mantissa; }
    int32_t Exponent() const { return Power; }

private:
    enum class TKind : uint8_t { Zero, Finite, Infinity, NaN };
    static TExtended Special(TKind kind, bool negative);
    // Rounds the 128-bit significand hi:lo (bit 127 set) times 2^power.
    static TExtended Rounded(bool negative, uint64_t hi, uint64_t lo, int32_t power);

    TKind Kind = TKind::Zero;
    bool Negative = false;
    int32_t Power = 0;
    uint64_t Mantissa = 0;
};

// The type the exposure rule computes in: the processor's long double where
// it is the same 64-bit-significand format (x86 and x86-64 with GCC or Clang;
// the tests check that both agree), this exact type elsewhere.
#if LDBL_MANT_DIG == 64
using Extended = long double;
#else
using Extended = TExtended;
#endif

inline TExtended TruncExtended(const TExtended& x) {
    return x.Trunc();
}
inline double ToDouble(const TExtended& x) {
    return x.ToDouble();
}

inline long double TruncExtended(long double x) {
    // truncl is defined for every value, NaN and infinities included.
    return std::truncl(x);
}
// Rounds to the nearest double like a hardware conversion, but with overflow
// to infinity spelled out (a long double beyond the double range has no
// defined conversion in the language).
inline double ToDouble(long double x) {
#if LDBL_MANT_DIG > DBL_MANT_DIG
    // DBL_MAX plus half an ulp: from here on, rounding to nearest overflows.
    constexpr long double Overflow = 0x1.fffffffffffff8p1023L;
    if (x >= Overflow)
        return HUGE_VAL;
    if (x <= -Overflow)
        return -HUGE_VAL;
#endif
    return double(x);
}

} // namespace zv
