// SPDX-License-Identifier: MIT
#include "platform/Extended.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace zv::test {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Cases that every platform must get right, whatever its long double.
TEST(ExtendedTest, RoundsToNearestEvenAt64Bits) {
    const TExtended one(1.0);
    const TExtended ulp(std::ldexp(1.0, -63));     // one unit in the last place of 1
    const TExtended halfUlp(std::ldexp(1.0, -64)); // exactly half of it
    // Half an ulp above 1 is a tie: back to the even 1; above an odd
    // significand it goes up.
    EXPECT_EQ(ToDouble((one + halfUlp) + TExtended(-1.0)), 0.0);
    EXPECT_EQ(ToDouble(((one + ulp) + halfUlp) + TExtended(-1.0)), std::ldexp(1.0, -62));
    // A little more than half rounds up.
    const TExtended moreThanHalf(std::ldexp(1.0, -64) + std::ldexp(1.0, -100));
    EXPECT_EQ(ToDouble((one + moreThanHalf) + TExtended(-1.0)), std::ldexp(1.0, -63));
    // Products of 33-bit integers need 65 bits: (2^32 + 1)^2 = 2^64 + 2^33 + 1
    // is a tie that stays on the even significand, (2^32 + 1)(2^32 + 3) =
    // 2^64 + 2^34 + 3 a tie above an odd one that goes up.
    const TExtended square = TExtended(4294967297.0) * TExtended(4294967297.0);
    EXPECT_EQ(square.Significand(), uint64_t(1) << 63 | uint64_t(1) << 32);
    EXPECT_EQ(square.Exponent(), 1);
    const TExtended product = TExtended(4294967297.0) * TExtended(4294967299.0);
    EXPECT_EQ(product.Significand(), uint64_t(1) << 63 | uint64_t(1) << 33 | 2);
}

TEST(ExtendedTest, SpecialValuesFollowIeee) {
    EXPECT_TRUE((TExtended(Inf) * TExtended(0.0)).IsNan());
    EXPECT_TRUE((TExtended(Inf) + TExtended(-Inf)).IsNan());
    EXPECT_TRUE(TExtended(NaN).Trunc().IsNan());
    EXPECT_EQ(ToDouble(TExtended(-Inf) + TExtended(1e308)), -Inf);
    EXPECT_TRUE(std::signbit(ToDouble(TExtended(-0.0) + TExtended(-0.0))));
    EXPECT_FALSE(std::signbit(ToDouble(TExtended(-0.0) + TExtended(0.0))));
    EXPECT_FALSE(std::signbit(ToDouble(TExtended(2.5) + TExtended(-2.5))));
    EXPECT_TRUE(std::signbit(ToDouble(TExtended(-0.75).Trunc())));
    EXPECT_EQ(ToDouble(TExtended(-2.75).Trunc()), -2.0);
    // Beyond the double range only on conversion; subnormals round there too.
    EXPECT_EQ(ToDouble(TExtended(1e300) * TExtended(1e300)), Inf);
    const TExtended big(std::ldexp(1.0, 1000)), small(std::ldexp(1.0, -1000));
    EXPECT_EQ(ToDouble(big * big * small), std::ldexp(1.0, 1000));
    EXPECT_EQ(ToDouble(TExtended(5e-324) * TExtended(0.5)), 0.0); // tie to even 0
    EXPECT_EQ(ToDouble(TExtended(5e-324) * TExtended(0.75)), 5e-324);
    EXPECT_EQ(ToDouble(TExtended(5e-324) * TExtended(1.5)), 1e-323); // tie to even 2
    EXPECT_EQ(ToDouble(TExtended(DBL_MAX) + TExtended(std::ldexp(1.0, 970))), Inf);
    EXPECT_TRUE(TExtended(NaN) != TExtended(NaN));
    EXPECT_TRUE(TExtended(-0.0) == TExtended(0.0));
    EXPECT_TRUE(TExtended(-1.0) < TExtended(-0.5));
    EXPECT_TRUE(TExtended(1e-300) < TExtended(Inf));
}

#if LDBL_MANT_DIG == 64

long double Native(const TExtended& x) {
    if (x.IsNan())
        return std::numeric_limits<long double>::quiet_NaN();
    long double magnitude = x.IsInfinite() ? std::numeric_limits<long double>::infinity()
                            : x.IsZero()   ? 0.0L
                                           : std::ldexp((long double)x.Significand(), x.Exponent());
    return x.IsNegative() ? -magnitude : magnitude;
}

bool Same(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool SameDouble(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// Operands as the exposure rule meets them (bar fractions, colour values)
// and anything else a settings file can hold: every exponent, subnormals,
// infinities and NaN, values one ulp from powers of two.
double RandomOperand(std::mt19937_64& random) {
    switch (random() % 6) {
    case 0:
        return double(random() % 1001) / 1000;
    case 1:
        return double(random() % 256) / 255;
    case 2:
        return double(random() % 256);
    case 3:
        return std::bit_cast<double>(random());
    case 4: {
        const double power = std::ldexp(1.0, int(random() % 200) - 100);
        return random() % 2 ? std::nextafter(power, 0.0) : std::nextafter(power, Inf);
    }
    default:
        return (random() % 2 ? -1.0 : 1.0) *
               std::ldexp(double(random() >> 11), int(random() % 60) - 80);
    }
}

// The exact type agrees with the x87 format, bit for bit, on sums, products,
// their chains, truncation, conversion to double and comparison.
TEST(ExtendedTest, AgreesWithTheProcessorsExtendedType) {
    std::mt19937_64 random(2026);
    for (int round = 0; round < 300000; ++round) {
        const double a = RandomOperand(random), b = RandomOperand(random),
                     c = RandomOperand(random);
        const TExtended xa(a), xb(b), xc(c);
        const long double la = a, lb = b, lc = c;
        const TExtended results[] = {xa + xb, xa * xb, (xa + xb) + xc, xa * xb * xc,
                                     (xa * xb + xb * xc) + xc * xa};
        const long double expected[] = {la + lb, la * lb, (la + lb) + lc, la * lb * lc,
                                        (la * lb + lb * lc) + lc * la};
        for (size_t i = 0; i < std::size(results); ++i) {
            ASSERT_TRUE(Same(Native(results[i]), expected[i]))
                << std::hexfloat << "case " << i << ": " << a << " " << b << " " << c;
            ASSERT_TRUE(Same(Native(results[i].Trunc()), std::truncl(expected[i])))
                << std::hexfloat << "trunc " << i << ": " << a << " " << b << " " << c;
            ASSERT_TRUE(SameDouble(ToDouble(results[i]), ToDouble(expected[i])))
                << std::hexfloat << "double " << i << ": " << a << " " << b << " " << c;
        }
        ASSERT_EQ(results[2] < results[3], expected[2] < expected[3]);
        ASSERT_EQ(results[2] == results[3], expected[2] == expected[3]);
    }
}

#endif

} // namespace
} // namespace zv::test
