// SPDX-License-Identifier: MIT
#include "canopy/ThresholdMethods.h"

#include "canopy/CanopyError.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zv {

namespace {

// The non-empty range of a histogram, bins shifted to start at Low.
struct TRange {
    // An index into the caller's histogram. Bin i of Bins holds the count of value Low + i, so the
    // methods add Low to a position they found before returning it.
    int Low = 0;
    int High = 0;
    std::vector<int64_t> Bins; // bins Low..High
};

// Gives the methods a trimmed histogram whose first and last bins are both non-empty and which has
// at least two bins. The counts {0, 0, 5, 0, 7, 0} give Low 2, High 4 and Bins {5, 0, 7}; empty
// bins inside the range stay.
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
    // An empty vector ends here too, since the loop then leaves low at -1.
    if (low < 0)
        throw ECanopyError(name + " threshold: no pixel of the image lies inside the web");
    if (low == high)
        throw ECanopyError(name + " threshold: every pixel inside the web has the value " +
                           std::to_string(low) + ", so no threshold separates sky and canopy");
    return {low, high, std::vector<int64_t>(bins.begin() + low, bins.begin() + high + 1)};
}

// Unsigned integers of 32-bit digits, least significant first: wide enough
// (384 bits) for every product compared below, in portable arithmetic.
using TWide = std::array<uint32_t, 12>;

TWide Wide(uint64_t x) {
    TWide w{};
    w[0] = uint32_t(x);
    w[1] = uint32_t(x >> 32);
    return w;
}

// Long multiplication, digit by digit. Digits from the twelfth up are dropped, so callers must
// keep products below 2^384. The 64-bit t cannot overflow: its largest value is (2^32 - 1)^2 + 2
// (2^32 - 1) = 2^64 - 1.
TWide Multiply(const TWide& a, const TWide& b) {
    TWide product{};
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; i + j < product.size(); ++j) {
            const uint64_t t = uint64_t(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = uint32_t(t);
            carry = t >> 32;
        }
    }
    return product;
}

TWide Add(const TWide& a, const TWide& b) {
    TWide sum{};
    uint64_t carry = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const uint64_t t = uint64_t(a[i]) + b[i] + carry;
        sum[i] = uint32_t(t);
        carry = t >> 32;
    }
    return sum;
}

// The most significant digit that differs decides. Equal numbers give false, which the tie rule of
// Otsu and the closed lower bound of IsoData rely on.
bool Less(const TWide& a, const TWide& b) {
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

// |a - b|.
TWide Distance(const TWide& a, const TWide& b) {
    // Putting the larger number first keeps the whole difference from going below zero, so no
    // borrow is left after the last digit.
    const TWide& high = Less(a, b) ? b : a;
    const TWide& low = Less(a, b) ? a : b;
    TWide difference{};
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // With a borrow t can reach -2^32, so adding 2^32 once is enough to bring it back into a
        // digit. For 0 - 1 the digit becomes 4294967295 and the next one pays the borrow.
        int64_t t = int64_t(high[i]) - int64_t(low[i]) - borrow;
        borrow = t < 0;
        if (t < 0)
            t += int64_t(1) << 32;
        difference[i] = uint32_t(t);
    }
    return difference;
}

} // namespace

std::optional<TThresholdMethod> ParseThresholdMethod(const std::string& name) {
    std::string lower;
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // tolower does not accept.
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
    // Reached only with a value that is none of the enumerators.
    return "";
}

// With W pixels at or below k, S_k their sum, N and S_T over all bins, the
// between-class variance is (S_T W - S_k N)^2 / (N^2 W (N - W)): two values
// are compared as (S_T W - S_k N)^2 (N - W') W' against the other's, exactly.
int OtsuThreshold(const std::vector<int64_t>& bins) {
    // Four pixels of value 10 and six of value 13 give n = 10 and total = 18. Each k from 10 to 12
    // has w = 4 and s = 0, so the distance is 72, the numerator 5184 and the denominator 24; the
    // tie keeps k = 10.
    const TRange range = NonEmptyRange(bins, "Otsu");
    // Bins count from the lowest non-empty one, so sums stay below 2^64.
    uint64_t n = 0;
    uint64_t total = 0;
    for (size_t i = 0; i < range.Bins.size(); ++i) {
        n += uint64_t(range.Bins[i]);
        total += uint64_t(i) * uint64_t(range.Bins[i]);
    }
    uint64_t w = 0;
    uint64_t s = 0;
    int best = range.Low;
    TWide bestNumerator{};
    TWide bestDenominator = Wide(1);
    // Stopping before the last bin leaves pixels above k, and the non-empty first bin puts pixels
    // at or below it, so w (n - w) is never zero.
    for (size_t i = 0; i + 1 < range.Bins.size(); ++i) {
        w += uint64_t(range.Bins[i]);
        s += uint64_t(i) * uint64_t(range.Bins[i]);
        // The sizes just fit TWide: d stays below 2^128, its square below 2^256, and that times a
        // denominator below 2^128 stays below 2^384.
        const TWide d = Distance(Multiply(Wide(total), Wide(w)), Multiply(Wide(s), Wide(n)));
        const TWide numerator = Multiply(d, d);
        const TWide denominator = Multiply(Wide(w), Wide(n - w));
        // Fractions are compared by cross-multiplying, which keeps their order because both
        // denominators are positive. The strict Less leaves an equal later k unused.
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
    // Both end bins are non-empty, so two bins mean two adjacent values, and the loop below would
    // have no g to try.
    if (count < 3)
        throw ECanopyError("IsoData threshold: the values inside the web take only two "
                           "neighbouring levels, so no level has pixels on both sides");
    uint64_t totalN = 0;
    uint64_t totalS = 0;
    for (int i = 0; i < count; ++i) {
        totalN += uint64_t(range.Bins[size_t(i)]);
        totalS += uint64_t(i) * uint64_t(range.Bins[size_t(i)]);
    }
    // The class below starts as bin 0 alone, whose sum is 0 because its index is 0. It is never
    // empty, nor is the class above, which always holds the last bin.
    uint64_t belowN = uint64_t(range.Bins[0]);
    uint64_t belowS = 0;
    // For Bins {2, 1, 0, 1}, g = 1 gives numerator 8 and denominator 4, and 8 < 2 * 4 fails. At g
    // = 2 they are 13 and 6, and 12 <= 13 < 18 holds: the means 1/3 and 3 average 1.67, which
    // rounds to 2.
    for (int g = 1; g + 1 < count; ++g) {
        const uint64_t bin = uint64_t(range.Bins[size_t(g)]);
        const uint64_t aboveN = totalN - belowN - bin;
        const uint64_t aboveS = totalS - belowS - uint64_t(g) * bin;
        // g = floor((S_b / N_b + S_a / N_a) / 2 + 1/2) exactly, that is
        // g D <= S_b N_a + S_a N_b + N_b N_a < (g + 1) D with D = 2 N_b N_a.
        const TWide numerator =
            Add(Add(Multiply(Wide(belowS), Wide(aboveN)), Multiply(Wide(aboveS), Wide(belowN))),
                Multiply(Wide(belowN), Wide(aboveN)));
        const TWide denominator = Multiply(Wide(2 * belowN), Wide(aboveN));
        if (!Less(numerator, Multiply(Wide(uint64_t(g)), denominator)) &&
            Less(numerator, Multiply(Wide(uint64_t(g) + 1), denominator)))
            return range.Low + g;
        // Level g joins the lower class only after its own test, so it belongs to neither class
        // while it is tested.
        belowN += bin;
        belowS += uint64_t(g) * bin;
    }
    throw ECanopyError("IsoData threshold: no level equals the mean of the two class means; "
                       "try another method");
}

int MinimumThreshold(const std::vector<int64_t>& bins) {
    constexpr int kMaxPasses = 10000;
    const TRange range = NonEmptyRange(bins, "Minimum");
    const size_t count = range.Bins.size();
    // Each pass smooths every bin: a histogram wider than the 766 levels of
    // the bars' weights (weights up to 1000 are taken) gets no more work than
    // those, rather than seconds of passes.
    constexpr int64_t kMaxSmoothing = int64_t(kMaxPasses) * 766;
    // Up to 766 bins get the full 10000 passes and 1532 bins get 5000; the lower clamp leaves at
    // least one pass however wide the histogram is.
    const int passes = int(std::clamp<int64_t>(kMaxSmoothing / int64_t(count), 1, kMaxPasses));
    std::vector<double> y(range.Bins.begin(), range.Bins.end());
    std::vector<double> smoothed(count);
    // Counts bins strictly higher than both neighbours. A flat top such as {1, 3, 3, 1} counts as
    // none, and the two end bins are not candidates.
    auto maxima = [&] {
        int found = 0;
        for (size_t i = 1; i + 1 < count; ++i)
            found += y[i - 1] < y[i] && y[i + 1] < y[i];
        return found;
    };
    // The test comes before the smoothing, so a histogram that already has two maxima is used as
    // it is, and the error comes after exactly `passes` rounds.
    for (int pass = 0; maxima() != 2; ++pass) {
        if (pass == passes)
            throw ECanopyError("Minimum threshold: the histogram does not become bimodal in " +
                               std::to_string(passes) + " smoothing passes; try another method");
        for (size_t i = 1; i + 1 < count; ++i)
            smoothed[i] = ((y[i - 1] + y[i]) + y[i + 1]) / 3.0;
        // The missing neighbour beyond each end counts as zero, while the divisor stays 3.
        // NonEmptyRange leaves at least two bins, so y[1] and y[count - 2] exist.
        smoothed[0] = (y[0] + y[1]) / 3.0;
        smoothed[count - 1] = (y[count - 2] + y[count - 1]) / 3.0;
        y.swap(smoothed);
    }
    // The >= on the right accepts the left end of a flat valley: {1, 5, 2, 2, 6, 1} gives position
    // 2.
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

int FindThresholdOnScale(TThresholdMethod method, const std::vector<int64_t>& bins,
                         int levelsPerStep) {
    // Returning here for steps of 1 or less also keeps a zero out of the divisions below.
    if (method != TThresholdMethod::Minimum || levelsPerStep <= 1)
        return FindThreshold(method, bins);
    const size_t step = size_t(levelsPerStep);
    // Rounds up so that an incomplete last step gets a bin: 65536 levels in steps of 257 make 256
    // bins, the last holding level 65535 alone.
    std::vector<int64_t> steps((bins.size() + step - 1) / step, 0);
    for (size_t v = 0; v < bins.size(); ++v)
        steps[v / step] += bins[v];
    const int k = MinimumThreshold(steps);
    // Step 100 of 257 levels gives k = 101 * 257 - 1 = 25956, so 100 * 257 = 25700 stays canopy
    // and 101 * 257 = 25957 is sky.
    return int(std::min((size_t(k) + 1) * step - 1, bins.size() - 1));
}

} // namespace zv
