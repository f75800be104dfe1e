// SPDX-License-Identifier: MIT
#include "canopy/ThresholdMethods.h"

#include "canopy/CanopyError.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zv {

namespace {

using TInt128 = __int128;
using TUInt128 = unsigned __int128;

// The non-empty range of a histogram, bins shifted to start at Low.
struct TRange {
    int Low = 0;
    int High = 0;
    std::vector<int64_t> Bins; // bins Low..High
};

TRange NonEmptyRange(const std::vector<int64_t>& bins, const char* method) {
    int low = -1;
    int high = -1;
    for (size_t v = 0; v < bins.size(); ++v) {
        if (bins[v] > 0) {
            if (low < 0)
                low = int(v);
            high = int(v);
        }
    }
    const std::string name = method;
    if (low < 0)
        throw ECanopyError(name + " threshold: no pixel of the image lies inside the web");
    if (low == high)
        throw ECanopyError(name + " threshold: every pixel inside the web has the value " +
                           std::to_string(low) + ", so no threshold separates sky and canopy");
    return {low, high, std::vector<int64_t>(bins.begin() + low, bins.begin() + high + 1)};
}

// Unsigned integers of several 64-bit limbs, least significant first, for
// comparing products that do not fit 128 bits.
using TLimbs = std::array<uint64_t, 6>;

TLimbs Multiply(const TLimbs& a, const TLimbs& b) {
    TLimbs product{};
    for (size_t i = 0; i < a.size(); ++i) {
        TUInt128 carry = 0;
        for (size_t j = 0; i + j < product.size(); ++j) {
            const TUInt128 t = TUInt128(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = uint64_t(t);
            carry = t >> 64;
        }
    }
    return product;
}

TLimbs Limbs(TUInt128 x) {
    return {uint64_t(x), uint64_t(x >> 64), 0, 0, 0, 0};
}

bool Less(const TLimbs& a, const TLimbs& b) {
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

TUInt128 Abs(TInt128 x) {
    return x < 0 ? TUInt128(-x) : TUInt128(x);
}

} // namespace

std::optional<TThresholdMethod> ParseThresholdMethod(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower += char(std::tolower((unsigned char)c));
    if (lower == "otsu")
        return TThresholdMethod::Otsu;
    if (lower == "isodata")
        return TThresholdMethod::IsoData;
    if (lower == "minimum")
        return TThresholdMethod::Minimum;
    return std::nullopt;
}

std::string ThresholdMethodName(TThresholdMethod method) {
    switch (method) {
    case TThresholdMethod::Otsu:
        return "Otsu";
    case TThresholdMethod::IsoData:
        return "IsoData";
    case TThresholdMethod::Minimum:
        return "Minimum";
    }
    return "";
}

// With W pixels at or below k, S_k their sum, N and S_T over all bins, the
// between-class variance is (S_T W - S_k N)^2 / (N^2 W (N - W)): two values
// are compared as (S_T W - S_k N)^2 (N - W') W' against the other's, exactly.
int OtsuThreshold(const std::vector<int64_t>& bins) {
    const TRange range = NonEmptyRange(bins, "Otsu");
    TInt128 n = 0;
    TInt128 total = 0;
    for (size_t i = 0; i < range.Bins.size(); ++i) {
        n += range.Bins[i];
        total += TInt128(i) * range.Bins[i];
    }
    TInt128 w = 0;
    TInt128 s = 0;
    int best = range.Low;
    TLimbs bestNumerator{};
    TLimbs bestDenominator = Limbs(1);
    for (size_t i = 0; i + 1 < range.Bins.size(); ++i) {
        w += range.Bins[i];
        s += TInt128(i) * range.Bins[i];
        const TUInt128 d = Abs(total * w - s * n);
        const TLimbs numerator = Multiply(Limbs(d), Limbs(d));
        const TLimbs denominator = Multiply(Limbs(TUInt128(w)), Limbs(TUInt128(n - w)));
        if (i == 0 ||
            Less(Multiply(bestNumerator, denominator), Multiply(numerator, bestDenominator))) {
            best = range.Low + int(i);
            bestNumerator = numerator;
            bestDenominator = denominator;
        }
    }
    return best;
}

int IsoDataThreshold(const std::vector<int64_t>& bins) {
    const TRange range = NonEmptyRange(bins, "IsoData");
    const int count = int(range.Bins.size());
    if (count < 3)
        throw ECanopyError("IsoData threshold: the values inside the web take only two "
                           "neighbouring levels, so no level has pixels on both sides");
    TInt128 totalN = 0;
    TInt128 totalS = 0;
    for (int i = 0; i < count; ++i) {
        totalN += range.Bins[size_t(i)];
        totalS += TInt128(i) * range.Bins[size_t(i)];
    }
    TInt128 belowN = range.Bins[0];
    TInt128 belowS = 0;
    for (int g = 1; g + 1 < count; ++g) {
        const TInt128 aboveN = totalN - belowN - range.Bins[size_t(g)];
        const TInt128 aboveS = totalS - belowS - TInt128(g) * range.Bins[size_t(g)];
        // floor((S_b / N_b + S_a / N_a) / 2 + 1/2), exactly.
        const TInt128 numerator = belowS * aboveN + aboveS * belowN + belowN * aboveN;
        const TInt128 denominator = 2 * belowN * aboveN;
        if (TInt128(g) == numerator / denominator)
            return range.Low + g;
        belowN += range.Bins[size_t(g)];
        belowS += TInt128(g) * range.Bins[size_t(g)];
    }
    throw ECanopyError("IsoData threshold: no level equals the mean of the two class means; "
                       "try another method");
}

int MinimumThreshold(const std::vector<int64_t>& bins) {
    constexpr int kMaxPasses = 10000;
    const TRange range = NonEmptyRange(bins, "Minimum");
    const size_t count = range.Bins.size();
    std::vector<double> y(range.Bins.begin(), range.Bins.end());
    std::vector<double> smoothed(count);
    auto maxima = [&] {
        int found = 0;
        for (size_t i = 1; i + 1 < count; ++i)
            found += y[i - 1] < y[i] && y[i + 1] < y[i];
        return found;
    };
    for (int pass = 0; maxima() != 2; ++pass) {
        if (pass == kMaxPasses)
            throw ECanopyError("Minimum threshold: the histogram does not become bimodal in "
                               "10000 smoothing passes; try another method");
        for (size_t i = 1; i + 1 < count; ++i)
            smoothed[i] = ((y[i - 1] + y[i]) + y[i + 1]) / 3.0;
        smoothed[0] = (y[0] + y[1]) / 3.0;
        smoothed[count - 1] = (y[count - 2] + y[count - 1]) / 3.0;
        y.swap(smoothed);
    }
    for (size_t i = 1; i + 1 < count; ++i)
        if (y[i - 1] > y[i] && y[i + 1] >= y[i])
            return range.Low + int(i);
    throw ECanopyError("Minimum threshold: no minimum between the two maxima");
}

int FindThreshold(TThresholdMethod method, const std::vector<int64_t>& bins) {
    switch (method) {
    case TThresholdMethod::Otsu:
        return OtsuThreshold(bins);
    case TThresholdMethod::IsoData:
        return IsoDataThreshold(bins);
    case TThresholdMethod::Minimum:
        return MinimumThreshold(bins);
    }
    throw ECanopyError("unknown threshold method");
}

} // namespace zv
