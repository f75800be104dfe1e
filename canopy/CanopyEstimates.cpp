// SPDX-License-Identifier: MIT
#include "canopy/CanopyEstimates.h"

#include "web/u3DGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace zv {

namespace {

// LAI-2000 ring weights: W for the leaf area index, W' for DIFN.
constexpr std::array<double, 5> kLai2000W = {0.034, 0.104, 0.160, 0.218, 0.484};
// Turns pixel counts per zone into the canopy figures. EstimateCanopy forms a gap fraction for
// each segment, averages these into a ring value and collects the rings with pixels in every
// segment as TUsedRing. EstimateFromRings and EstimateLai2000 read only that list, while
// CoveredShare goes back to the raw counts. Zero gap fractions are replaced before any logarithm
// is taken, and the later steps rely on it. Counts run ring by ring, so segment j of ring k sits
// at k * Segments + j. A figure that cannot be formed stays missing.
constexpr std::array<double, 5> kLai2000WPrime = {0.033, 0.097, 0.127, 0.141, 0.102};

// Plain average, every value with equal weight. The list must not be empty, as that would give
// 0/0.
double Mean(const std::vector<double>& values, const std::function<double(double)>& f) {
    double sum = 0.0;
    for (double v : values)
        sum += f(v);
    return sum / double(values.size());
}

double Identity(double v) {
    return v;
}

double MinusLog(double v) {
    return -std::log(v);
}

double Log(double v) {
    return std::log(v);
}

// ln(sum g_i a_i) / ln(sum g_i a_(n+1-i)) with g in descending order;
// missing for an all-sky ring (0/0).
TMaybe ChianucciRing(std::vector<double> g, const std::vector<double>& a) {
    // Tested exactly, because both weighted sums would be 1 only up to rounding, and the ratio of
    // their logarithms would then be noise.
    if (std::all_of(g.begin(), g.end(), [](double v) { return v == 1.0; }))
        return std::nullopt;
    // Both weight lists fall with i, so the descending order pairs the largest gap with the
    // largest weight in forward and with the smallest in backward. For gaps 0.8 and 0.2 with
    // weights 2/3 and 1/3, forward is 0.6 and backward 0.4, giving ln 0.6 / ln 0.4 = 0.56. Equal
    // segments give 1.
    std::sort(g.begin(), g.end(), std::greater<double>());
    const size_t n = g.size();
    double forward = 0.0;
    double backward = 0.0;
    for (size_t i = 0; i < n; ++i) {
        forward += g[i] * a[i];
        backward += g[i] * a[n - 1 - i];
    }
    const double denominator = std::log(backward);
    if (denominator == 0.0)
        return std::nullopt;
    return std::log(forward) / denominator;
}

// Linearly falling weights that add up to 1: n = 2 gives 2/3 and 1/3.
std::vector<double> Lxg1Weights(size_t n) {
    std::vector<double> a(n);
    for (size_t i = 1; i <= n; ++i)
        a[i - 1] = 2.0 * double(n + 1 - i) / (double(n) * double(n + 1));
    return a;
}

// Weight i is the sum of 1/j for j = i .. n, divided by n. These also add up to 1 but fall more
// steeply: n = 2 gives 0.75 and 0.25.
std::vector<double> Lxg2Weights(size_t n) {
    std::vector<double> a(n);
    for (size_t i = 1; i <= n; ++i) {
        double sum = 0.0;
        for (size_t j = i; j <= n; ++j)
            sum += 1.0 / double(j);
        a[i - 1] = sum / double(n);
    }
    return a;
}

// Extinction coefficient of the ellipsoidal leaf angle distribution. For x = 1 the divisor is
// about 2.03, so the result is about 0.49 at zenith 0 and 0.99 at 60 degrees.
double EllipsoidK(double zenith, double x) {
    const double t = TanDeg(zenith);
    return std::sqrt(x * x + t * t) /
           (1.47 + 0.45 * x + 0.1223 * x * x - 0.013 * x * x * x + 0.000509 * x * x * x * x);
}

struct TUsedRing {
    double Centre;
    double P;                     // ring gap fraction
    std::vector<double> Segments; // after the saturation value
    size_t Index;                 // in the zone set
};

void EstimateFromRings(const std::vector<TUsedRing>& used, TCanopyEstimates& e) {
    if (used.empty())
        return;
    double sinSum = 0.0;
    double sinCosSum = 0.0;
    for (const TUsedRing& r : used) {
        sinSum += SinDeg(r.Centre);
        sinCosSum += SinDeg(r.Centre) * CosDeg(r.Centre);
    }
    double le = 0.0;
    double l = 0.0;
    double difn = 0.0;
    double lxg1 = 0.0;
    double lxg2 = 0.0;
    bool lxgMissing = false;
    // The first ring's size serves for all, since a ring is used only when it has a value for
    // every segment.
    const size_t n = used.front().Segments.size();
    const std::vector<double> a1 = Lxg1Weights(n);
    const std::vector<double> a2 = Lxg2Weights(n);
    for (const TUsedRing& r : used) {
        const double w = SinDeg(r.Centre) / sinSum;
        const double c = CosDeg(r.Centre);
        le += -std::log(r.P) * w * c;
        // Le takes the logarithm of the ring's mean, L the mean of the segments' logarithms. The
        // latter is never smaller, so apart from rounding Le / L is at most 1, and lower the more
        // the segments differ.
        l += Mean(r.Segments, MinusLog) * w * c;
        difn += r.P * SinDeg(r.Centre) * CosDeg(r.Centre);
        const TMaybe g1 = ChianucciRing(r.Segments, a1);
        const TMaybe g2 = ChianucciRing(r.Segments, a2);
        // One ring without a value drops both figures for the whole photograph, as the weights w
        // add up to 1 only over all used rings.
        if (!g1 || !g2)
            lxgMissing = true;
        else {
            lxg1 += *g1 * w;
            lxg2 += *g2 * w;
        }
    }
    e.Le = 2.0 * le;
    e.L = 2.0 * l;
    // L is zero when every used segment is all sky; LX then stays missing instead of becoming 0/0.
    if (*e.L != 0.0)
        e.LX = *e.Le / *e.L;
    if (!lxgMissing) {
        e.LXG1 = lxg1;
        e.LXG2 = lxg2;
    }
    // Dividing by the sum of sin * cos over the same rings makes a fully open sky 100 percent,
    // whichever rings were left out.
    e.Difn = 100.0 * difn / sinCosSum;
    std::vector<double> zeniths;
    std::vector<double> gaps;
    for (const TUsedRing& r : used) {
        zeniths.push_back(r.Centre);
        gaps.push_back(r.P);
    }
    // With one ring the fit's function is zero for every x: both would come
    // out of rounding noise.
    if (used.size() < 2)
        return;
    e.X = EllipsoidalX(zeniths, gaps);
    // Falls as x grows: x = 1 gives about 58 degrees, and the search limits 0.1 and 10 give about
    // 86 and 9.5.
    e.Mta = 90.0 * (0.1 + 0.9 * std::exp(-0.5 * *e.X));
}

// The instrument's figures; a ring left out gives its weights in equal
// shares to the rings used.
void EstimateLai2000(const std::vector<TUsedRing>& used, TCanopyEstimates& e) {
    if (used.empty())
        return;
    double spareW = 0.0;
    double spareWPrime = 0.0;
    std::array<bool, 5> isUsed{};
    for (const TUsedRing& r : used)
        isUsed[r.Index] = true;
    // Example: with only the last ring left out, 0.484 is spare and each of the four others gains
    // 0.121. Their weights become 0.155, 0.225, 0.281 and 0.339, which still add up to 1.
    for (size_t i = 0; i < 5; ++i) {
        if (!isUsed[i]) {
            spareW += kLai2000W[i];
            spareWPrime += kLai2000WPrime[i];
        }
    }
    double lai = 0.0;
    double difn = 0.0;
    for (const TUsedRing& r : used) {
        const double w = kLai2000W[r.Index] + spareW / double(used.size());
        const double wPrime = kLai2000WPrime[r.Index] + spareWPrime / double(used.size());
        lai += -std::log(r.P) * CosDeg(r.Centre) * w;
        difn += r.P * wPrime;
    }
    e.Lai2000 = 2.0 * lai;
    // The five W' add up to 0.5, so the factor 2 brings an all-sky photograph to 100 percent.
    e.Difn2000 = 100.0 * 2.0 * difn;
}

// Sum over zones of solid angle times known share, over the zones' solid
// angle. A ring's segments share its solid angle equally, so the ring's
// weight is cos From - cos To and each segment adds its known share / S.
TMaybe CoveredShare(const TZoneSet& zones, const TZoneCounts& counts) {
    const size_t segments = size_t(counts.Segments);
    double covered = 0.0;
    double whole = 0.0;
    bool anyKnown = false;
    for (size_t k = 0; k < zones.Rings.size(); ++k) {
        const double weight = CosDeg(zones.Rings[k].From) - CosDeg(zones.Rings[k].To);
        double known = 0.0;
        for (size_t j = 0; j < segments; ++j) {
            const int64_t pixels = counts.Pixels[k * segments + j];
            const int64_t all = pixels + counts.Unknown[k * segments + j];
            anyKnown = anyKnown || pixels > 0;
            // A zone with 30 known and 10 unknown pixels adds 0.75. One with no pixels of either
            // kind adds nothing, yet its solid angle still counts in whole.
            if (all > 0)
                known += double(pixels) / double(all);
        }
        covered += weight * known / double(segments);
        whole += weight;
    }
    if (!anyKnown || !(whole > 0.0))
        return std::nullopt;
    return covered / whole;
}

} // namespace

double EllipsoidalX(const std::vector<double>& zeniths, const std::vector<double>& gapFractions) {
    // The sign of f steers the bisection. It comes from the least-squares fit of ln P against
    // K(x), with the fit's slope eliminated.
    auto f = [&](double x) {
        double kk = 0.0;
        double dkLogP = 0.0;
        double logPK = 0.0;
        double kdk = 0.0;
        for (size_t i = 0; i < zeniths.size(); ++i) {
            const double k = EllipsoidK(zeniths[i], x);
            // A forward difference left undivided by its step of 0.01: dk enters both products of
            // f once, so the step only scales f and leaves its sign alone.
            const double dk = EllipsoidK(zeniths[i], x + 0.01) - k;
            const double logP = std::log(gapFractions[i]);
            kk += k * k;
            dkLogP += dk * logP;
            logPK += logP * k;
            kdk += k * dk;
        }
        return kk * dkLogP - logPK * kdk;
    };
    double lo = 0.1;
    double hi = 10.0;
    double x = 1.0;
    // A negative f means the root lies above x. The first probe is 1, not the middle of the
    // bracket, so the next is 5.5 or 0.55; after that the bracket halves each time. The result is
    // the middle of the last bracket.
    while (hi - lo >= 0.01) {
        (f(x) < 0.0 ? lo : hi) = x;
        x = (lo + hi) / 2.0;
    }
    return x;
}

TCanopyResult EstimateCanopy(const TZoneSet& zones, const TZoneCounts& counts) {
    TCanopyResult result;
    result.Lai2000 = zones.Lai2000;
    std::vector<TUsedRing> used;
    const size_t segments = size_t(counts.Segments);
    for (size_t k = 0; k < zones.Rings.size(); ++k) {
        TRingResult ring;
        ring.Ring = zones.Rings[k];
        std::vector<double> replaced;
        for (size_t j = 0; j < segments; ++j) {
            const int64_t pixels = counts.Pixels[k * segments + j];
            const int64_t sky = counts.Sky[k * segments + j];
            ring.Pixels += pixels;
            ring.SkyPixels += sky;
            // The table still gets an entry, so that every ring has the same number of segments,
            // but replaced grows shorter, which excludes the ring below.
            if (pixels == 0) {
                ring.SegmentGapFractions.push_back(std::nullopt);
                continue;
            }
            const double gf = double(sky) / double(pixels);
            ring.SegmentGapFractions.push_back(gf);
            // Only this copy gets the saturation value; the table entry above keeps the counted 0.
            replaced.push_back(gf == 0.0 ? kSaturatedGapFraction : gf);
        }
        if (replaced.size() == segments) {
            // Each segment counts equally here, however many pixels it has, so this can differ
            // from SkyPixels / Pixels.
            ring.GapFraction = Mean(replaced, Identity);
            if (zones.Lai2000) {
                const double meanLog = Mean(replaced, Log);
                // Segments 0.8 and 0.2 have mean 0.5 and mean logarithm -0.916, giving -0.693 /
                // -0.916 = 0.76.
                if (meanLog != 0.0)
                    ring.ApparentClumping = std::log(*ring.GapFraction) / meanLog;
            }
            used.push_back({ring.Ring.Centre, *ring.GapFraction, replaced, k});
        } else {
            result.Warnings.push_back("ring " + RingName(ring.Ring) +
                                      " degrees has a segment without pixels; it is left out "
                                      "of the estimates");
        }
        // Rings left out are stored too, so the table keeps a row for every ring of the zone set.
        result.Rings.push_back(ring);
    }
    EstimateFromRings(used, result.Estimates);
    if (used.size() == 1)
        result.Warnings.push_back("x and mta need at least two rings used; with one they are NA");
    // EstimateLai2000 indexes its five-element tables by ring position, so any other number of
    // rings must not reach it; its two figures then stay missing.
    if (zones.Lai2000 && zones.Rings.size() == kLai2000W.size())
        EstimateLai2000(used, result.Estimates);
    if (!counts.Unknown.empty())
        result.Covered = CoveredShare(zones, counts);
    return result;
}

} // namespace zv
