// SPDX-License-Identifier: MIT
#include "platform/Extended.h"

#include <bit>
#include <limits>

namespace zv {

namespace {

struct TWide {
    uint64_t Hi, Lo;
};

// The full 128-bit product, from 32-bit halves.
TWide MultiplyWide(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three terms below 2^32 cannot overflow 64 bits; the upper half of the sum is the carry into
    // Hi.
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (p00 & 0xFFFFFFFFu) | middle << 32};
}

// x shifted right by n, with any bit shifted out kept as the lowest bit
// ("sticky"): enough for exact rounding, since the result is rounded at
// bit 64 or above.
TWide ShiftRightSticky(TWide x, int n) {
    // Zero needs its own exit, as the code below would shift a 64-bit value by 64, which is
    // undefined; n == 64 is set apart for the same reason.
    if (n == 0)
        return x;
    if (n >= 128)
        return {0, (x.Hi | x.Lo) != 0 ? 1u : 0u};
    uint64_t lost;
    if (n < 64) {
        lost = x.Lo << (64 - n);
        x = {x.Hi >> n, x.Hi << (64 - n) | x.Lo >> n};
    } else {
        lost = n == 64 ? x.Lo : x.Lo | x.Hi << (128 - n);
        x = {0, n == 64 ? x.Hi : x.Hi >> (n - 64)};
    }
    // For example, 5 shifted by 1 gives 3, not 2: the lost bit still shows that the value was
    // above 2.
    x.Lo |= lost != 0 ? 1u : 0u;
    return x;
}

} // namespace

TExtended TExtended::Special(TKind kind, bool negative) {
    TExtended x;
    x.Kind = kind;
    x.Negative = negative;
    return x;
}

TExtended TExtended::Rounded(bool negative, uint64_t hi, uint64_t lo, int32_t power) {
    constexpr uint64_t Half = uint64_t(1) << 63;
    // lo is the fraction below hi's last bit, so Half is an exact tie: an odd hi goes up, an even
    // one stays.
    if (lo > Half || (lo == Half && (hi & 1) != 0)) {
        ++hi;
        if (hi == 0) { // carried out of the top: 2^64
            hi = Half;
            ++power;
        }
    }
    TExtended x = Special(TKind::Finite, negative);
    x.Mantissa = hi;
    // Dropping the low 64 bits makes hi count units of 2^(power + 64).
    x.Power = power + 64;
    return x;
}

// The conversion is exact, since a double's 53 bits fit in the 64 of Mantissa.
TExtended::TExtended(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    Negative = (bits >> 63) != 0;
    const int biased = int(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0x7FF) {
        Kind = fraction != 0 ? TKind::NaN : TKind::Infinity;
        return;
    }
    if (biased == 0 && fraction == 0)
        return; // a zero of either sign
    Kind = TKind::Finite;
    if (biased == 0) { // subnormal: fraction * 2^-1074
        // Subnormals are normalized too: fraction 1 gives shift 63, Mantissa 2^63 and Power -1137.
        const int shift = std::countl_zero(fraction);
        Mantissa = fraction << shift;
        Power = -1074 - shift;
    } else {
        // The implicit leading bit is added and moved from bit 52 to bit 63. For 1.0 the biased
        // exponent is 1023, so Mantissa is 2^63 and Power -63.
        Mantissa = (fraction | uint64_t(1) << 52) << 11;
        Power = biased - 1075 - 11;
    }
}

TExtended operator*(const TExtended& a, const TExtended& b) {
    using TKind = TExtended::TKind;
    const bool negative = a.Negative != b.Negative;
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN)
        return TExtended::Special(TKind::NaN, negative);
    if (a.Kind == TKind::Infinity || b.Kind == TKind::Infinity) {
        // Infinity times zero is a NaN with its sign set, whatever the signs of the operands.
        if (a.Kind == TKind::Zero || b.Kind == TKind::Zero)
            return TExtended::Special(TKind::NaN, true);
        return TExtended::Special(TKind::Infinity, negative);
    }
    if (a.Kind == TKind::Zero || b.Kind == TKind::Zero)
        return TExtended::Special(TKind::Zero, negative);
    TWide product = MultiplyWide(a.Mantissa, b.Mantissa);
    int32_t power = a.Power + b.Power;
    // Both significands are at least 2^63, so the product is at least 2^126 and one shift is
    // enough. 1 * 1 gives 2^126 with power -126, then 2^127 with power -127.
    if ((product.Hi >> 63) == 0) { // 2^126 <= product < 2^127
        product = {product.Hi << 1 | product.Lo >> 63, product.Lo << 1};
        --power;
    }
    return TExtended::Rounded(negative, product.Hi, product.Lo, power);
}

TExtended operator+(const TExtended& a, const TExtended& b) {
    using TKind = TExtended::TKind;
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN)
        return TExtended::Special(TKind::NaN, a.Kind == TKind::NaN ? a.Negative : b.Negative);
    if (a.Kind == TKind::Infinity || b.Kind == TKind::Infinity) {
        if (a.Kind == TKind::Infinity && b.Kind == TKind::Infinity && a.Negative != b.Negative)
            return TExtended::Special(TKind::NaN, true);
        return a.Kind == TKind::Infinity ? a : b;
    }
    if (b.Kind == TKind::Zero) {
        if (a.Kind == TKind::Zero) // -0 only from -0 + -0
            return TExtended::Special(TKind::Zero, a.Negative && b.Negative);
        return a;
    }
    if (a.Kind == TKind::Zero)
        return b;
    // big has the larger magnitude.
    const bool aBigger = a.Power != b.Power ? a.Power > b.Power : a.Mantissa >= b.Mantissa;
    const TExtended& big = aBigger ? a : b;
    const TExtended& small = aBigger ? b : a;
    const TWide x{big.Mantissa, 0};
    // Taken in 64 bits so that the subtraction cannot overflow; beyond 128 the shifted result no
    // longer changes.
    const int64_t distance = int64_t(big.Power) - small.Power;
    const TWide y = ShiftRightSticky({small.Mantissa, 0}, distance > 128 ? 128 : int(distance));
    // big stands in the upper half of x, which multiplies it by 2^64, so the power drops by 64.
    int32_t power = big.Power - 64;
    if (big.Negative == small.Negative) {
        TWide sum{x.Hi + y.Hi, x.Lo + y.Lo};
        sum.Hi += sum.Lo < x.Lo ? 1 : 0;
        // A wrapped sum is smaller than its term. The lost carry returns as the top bit after the
        // shift: 1 + 1 wraps to 0, becomes 2^63 and ends with Power -62, which is 2.
        if (sum.Hi < x.Hi) { // carried out of bit 127
            sum = ShiftRightSticky(sum, 1);
            sum.Hi |= uint64_t(1) << 63;
            ++power;
        }
        return TExtended::Rounded(big.Negative, sum.Hi, sum.Lo, power);
    }
    // big has the larger magnitude, so this cannot go below zero; the result takes its sign.
    TWide difference{x.Hi - y.Hi - (x.Lo < y.Lo ? 1 : 0), x.Lo - y.Lo};
    if (difference.Hi == 0 && difference.Lo == 0) // x - x is +0 when rounding to nearest
        return TExtended();
    // Cancelled leading bits are shifted out again: 1.5 - 1 leaves 2^62 in Hi, so shift is 1. The
    // sticky bit does no harm here, because bits are lost only at a distance above 64, where shift
    // is at most 1.
    const int shift =
        difference.Hi != 0 ? std::countl_zero(difference.Hi) : 64 + std::countl_zero(difference.Lo);
    if (shift >= 64) {
        difference = {difference.Lo << (shift - 64), 0};
    } else if (shift > 0) {
        difference = {difference.Hi << shift | difference.Lo >> (64 - shift),
                      difference.Lo << shift};
    }
    return TExtended::Rounded(big.Negative, difference.Hi, difference.Lo, power - shift);
}

std::partial_ordering operator<=>(const TExtended& a, const TExtended& b) {
    using TKind = TExtended::TKind;
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN)
        return std::partial_ordering::unordered;
    // Position on the number line: sign, then class, then magnitude.
    const auto rank = [](const TExtended& x) {
        return x.Kind == TKind::Zero ? 0 : x.Kind == TKind::Finite ? 1 : 2;
    };
    // Both zeros get sign 0, which makes -0 equal to +0.
    const int signA = a.Kind == TKind::Zero ? 0 : a.Negative ? -1 : 1;
    const int signB = b.Kind == TKind::Zero ? 0 : b.Negative ? -1 : 1;
    if (signA != signB)
        return signA <=> signB;
    if (signA == 0)
        return std::partial_ordering::equivalent;
    // With the top bit of Mantissa set, the larger Power means the larger magnitude, so Mantissa
    // decides only between equal powers.
    std::partial_ordering magnitude = rank(a) != rank(b)   ? rank(a) <=> rank(b)
                                      : rank(a) == 2       ? std::partial_ordering::equivalent
                                      : a.Power != b.Power ? a.Power <=> b.Power
                                                           : a.Mantissa <=> b.Mantissa;
    // Below zero the order turns round: 3 is greater than 2, but -3 is less than -2.
    return signA > 0 ? magnitude : 0 <=> magnitude;
}

TExtended TExtended::Trunc() const {
    // With Power at 0 or above the value is already an integer.
    if (Kind != TKind::Finite || Power >= 0)
        return *this;
    if (Power <= -64) // below one in magnitude
        return Special(TKind::Zero, Negative);
    TExtended x = *this;
    // The low -Power bits, 1 to 63 of them, are the fraction. For 2.5 Power is -62, and clearing
    // 62 bits leaves 2^63, which is 2. The top bit survives, so the result stays normalized.
    x.Mantissa &= ~((uint64_t(1) << -Power) - 1);
    return x;
}

double TExtended::ToDouble() const {
    switch (Kind) {
    case TKind::Zero:
        return Negative ? -0.0 : 0.0;
    case TKind::Infinity:
        return Negative ? -HUGE_VAL : HUGE_VAL;
    case TKind::NaN:
        return Negative ? -std::numeric_limits<double>::quiet_NaN()
                        : std::numeric_limits<double>::quiet_NaN();
    case TKind::Finite:
        break;
    }
    // The value lies in [2^top, 2^(top+1)); a double keeps 53 bits from there,
    // fewer below the normal range, never bits below 2^-1074.
    const int64_t top = int64_t(Power) + 63;
    if (top >= 1024)
        return Negative ? -HUGE_VAL : HUGE_VAL;
    // This is the exponent of the last bit the double can hold.
    const int64_t quantum = top - 52 > -1074 ? top - 52 : -1074;
    const int64_t shift = quantum - Power; // at least 11
    uint64_t kept = 0;
    bool up = false;
    if (shift < 64) {
        // For 1.0 the quantum is -52 and shift is 11, so kept is 2^52 and rest is 0.
        kept = Mantissa >> shift;
        const uint64_t rest = Mantissa & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        up = rest > half || (rest == half && (kept & 1) != 0);
    } else if (shift == 64) {
        // A shift above 64 means less than half of 2^-1074, so kept stays 0 and the result is a
        // zero with the value's sign.
        up = Mantissa > uint64_t(1) << 63; // exactly half rounds to the even 0
    }
    if (up)
        ++kept;
    // kept * 2^quantum is a double (at most 2^53 times a power of two within
    // the range, or the first power beyond it, which ldexp makes infinite).
    const double magnitude = std::ldexp(double(kept), int(quantum));
    return Negative ? -magnitude : magnitude;
}

} // namespace zv
