// SPDX-License-Identifier: MIT
#include "image/RimEnvelope.h"

#include <algorithm>

namespace zv {

namespace {

constexpr int kSectors = kEnvelopeSectors;
// Least separation of the three sectors a candidate is drawn through, so
// that a wide arc pins it down.
constexpr int kSpread = kSectors / 6;

// A soft rim's contour wanders with the brightness of what lies behind it,
// by a few pixels on a large photograph.
double Near(const TImageCircle& circle) {
    return std::max(2.0, circle.Radius / 160);
}

struct TSupport {
    int On = 0;     // sectors whose point lies on the circle
    int Beyond = 0; // sectors whose point lies outside it
    int Gap = 0;    // the most sectors in a row without a point on the circle
};

TSupport Support(const TRimEnvelope& envelope, const TImageCircle& circle) {
    // No band between on and beyond: a point just outside the band counts
    // against the circle, or a circle a little smaller than the rim could
    // win with the hidden sectors' points while the rim's own points lay in
    // between, neither for nor against it. Squared distances against squared
    // bounds, as this runs for thousands of candidates.
    const double near = Near(circle);
    const double inner = std::max(0.0, circle.Radius - near), outer = circle.Radius + near;
    TSupport support;
    int first = -1, last = -1;
    for (int k = 0; k < envelope.Count; ++k) {
        const double dx = envelope.Points[k].X - circle.CenterX,
                     dy = envelope.Points[k].Y - circle.CenterY, d2 = dx * dx + dy * dy;
        if (d2 > outer * outer) {
            ++support.Beyond;
        } else if (d2 >= inner * inner) {
            const int s = envelope.Sector[k];
            ++support.On;
            if (first < 0)
                first = s;
            else
                support.Gap = std::max(support.Gap, s - last - 1);
            last = s;
        }
    }
    support.Gap = first < 0 ? kSectors : std::max(support.Gap, kSectors - 1 - last + first);
    return support;
}

} // namespace

void FindRimEnvelope(std::span<const TRimPoint> points, std::span<const double> along,
                     std::span<const int> ray, int rays, TRimEnvelope& envelope) {
    std::array<int, kSectors> outermost;
    outermost.fill(-1);
    for (size_t k = 0; k < points.size(); ++k) {
        int& o = outermost[size_t(ray[k]) * kSectors / size_t(rays)];
        if (o < 0 || along[k] > along[o])
            o = int(k);
    }
    envelope.Count = 0;
    for (int s = 0; s < kSectors; ++s)
        if (outermost[s] >= 0) {
            envelope.Points[envelope.Count] = points[outermost[s]];
            envelope.Sector[envelope.Count++] = s;
        }
}

std::optional<TImageCircle> FitRimEnvelope(const TRimEnvelope& envelope, double minRadius,
                                           double maxRadius) {
    // Every circle through three sectors' points spread round the turn; the
    // one most sectors lie on, each sector beyond counting against it twice.
    const auto& sector = envelope.Sector;
    int best = 0;
    TImageCircle start;
    for (int a = 0; a < envelope.Count; ++a)
        for (int b = a + 1; b < envelope.Count; ++b) {
            if (sector[b] - sector[a] < kSpread)
                continue;
            for (int c = b + 1; c < envelope.Count; ++c) {
                if (sector[c] - sector[b] < kSpread || kSectors - (sector[c] - sector[a]) < kSpread)
                    continue;
                const std::optional<TImageCircle> candidate =
                    ThroughThree(envelope.Points[a], envelope.Points[b], envelope.Points[c]);
                if (!candidate || candidate->Radius > maxRadius)
                    continue;
                const TSupport support = Support(envelope, *candidate);
                const int score = support.On - 2 * support.Beyond;
                if (score > best) {
                    best = score;
                    start = *candidate;
                }
            }
        }
    if (best == 0)
        return std::nullopt;
    std::array<bool, kSectors> use;
    const std::optional<TImageCircle> refined =
        Refine(std::span(envelope.Points).first(envelope.Count), Near(start), start,
               std::span(use).first(envelope.Count));
    if (!refined)
        return std::nullopt;
    const TImageCircle& circle = *refined;
    // Supported by three eighths of the sectors or more, hardly contradicted,
    // and with no hidden stretch longer than three eighths of the turn, so
    // that the arcs seen pin the centre down.
    const TSupport support = Support(envelope, circle);
    if (support.On >= 3 * kSectors / 8 && support.Beyond <= kSectors / 16 &&
        support.Gap <= 3 * kSectors / 8 && circle.Radius >= minRadius && circle.Radius <= maxRadius)
        return circle;
    return std::nullopt;
}

} // namespace zv
