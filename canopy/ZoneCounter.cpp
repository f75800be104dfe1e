// SPDX-License-Identifier: MIT
#include "canopy/ZoneCounter.h"

#include "canopy/CircleRows.h"

#include "web/IntegerSqrt.h"
#include "web/RunEnd.h"
#include "web/uGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zv {

namespace {

// Up to this radius n = dx² + dy² is exact in double and the exact azimuth's
// own rounding stays far below the segment margin (as in the web's sampling).
constexpr int64_t kFastRadiusLimit = int64_t(1) << 22;
// How far the exact zenith must lie from a ring bound at the ends of a band
// checked value by value.
constexpr double kZenithBandDistance = 1e-9;
// How close to a segment bound the double-precision azimuth may come; it is
// good to about 1e-13 degrees, the exact one to about 1e-9 at the largest radius.
constexpr double kSegmentMarginDegrees = 1e-6;

struct TBand {
    int64_t First;
    int64_t Last;
};

// Which zone holds the pixel at (dx, dy), exactly and fast.
class TZoneFinder {
public:
    TZoneFinder(const TGrid& grid, const TZoneSet& zones, const TLensFunction& lens)
        : Segments(zones.Segments), Grid(grid), Zones(zones), Lens(lens),
          Limit(zones.Rings.back().To) {
        const TGridLoc loc = grid.GetGridLoc();
        const double magnitude = std::fabs(loc.North) + 540.0;
        const double margin =
            kSegmentMarginDegrees + 8.0 * (std::nextafter(magnitude, 2 * magnitude) - magnitude);
        North = loc.North;
        SegmentsPerDegree = double(Segments) / 360.0;
        SegmentMargin = margin * SegmentsPerDegree;
        const int64_t r = loc.Radius;
        Fast = r >= 1 && r <= kFastRadiusLimit && std::isfinite(North) && margin < 1e-3;
        if (Fast) {
            MaxN = r * r;
            FindThresholds();
        }
    }

    bool IsFast() const { return Fast; }

    int ExactRing(int64_t dx, int64_t dy) const {
        const double d = TGrid::DistanceOfOffset(double(dx), double(dy));
        return RingOf(Zones, Lens.ZenithOfDistance(Grid, d, Limit));
    }
    int ExactSegment(int64_t dx, int64_t dy) const {
        return SegmentOf(Grid.AzimuthOfOffset(double(dx), double(dy)), Segments);
    }
    int ExactZone(int64_t dx, int64_t dy) const {
        const int ring = ExactRing(dx, dy);
        return ring < 0 ? -1 : ring * Segments + ExactSegment(dx, dy);
    }

    // The segment by the double-precision azimuth, or -1 near a bound.
    int FastSegment(int64_t dx, int64_t dy) const {
        constexpr double kDegrees = 180.0 / std::numbers::pi;
        double azimuth = std::atan2(double(dx), -double(dy)) * kDegrees - North + 180.0;
        azimuth -= 360.0 * std::floor(azimuth / 360.0);
        const double s = azimuth * SegmentsPerDegree;
        const double whole = std::floor(s);
        const double fraction = s - whole;
        if (fraction < SegmentMargin || fraction > 1.0 - SegmentMargin || whole < 0.0 ||
            whole >= double(Segments))
            return -1;
        return int(whole);
    }

    // The ring of all n in one step of the step function (-1: none), with
    // that step's first and last n.
    int StepOf(int64_t n, int64_t& first, int64_t& last) const {
        const size_t i =
            size_t(std::upper_bound(Thresholds.begin(), Thresholds.end(), n) - Thresholds.begin());
        first = i == 0 ? 0 : Thresholds[i - 1];
        last = i < Thresholds.size() ? Thresholds[i] - 1 : std::numeric_limits<int64_t>::max();
        return Classes[i];
    }

    bool TouchesSlowBand(int64_t nLow, int64_t nHigh) const {
        for (const TBand& band : SlowBands)
            if (band.First <= nHigh && band.Last >= nLow)
                return true;
        return false;
    }

    const int Segments;

private:
    double ZenithOf(int64_t n) const {
        return Lens.ZenithOfDistance(Grid, std::sqrt(double(n)), Limit);
    }
    int RingOfN(int64_t n) const { return RingOf(Zones, ZenithOf(n)); }

    void FindThresholds() {
        // Every bound where the ring can change; the first ring's inner bound
        // is closed.
        struct TBound {
            double Zenith;
            bool Closed;
        };
        std::vector<TBound> bounds;
        for (size_t k = 0; k < Zones.Rings.size(); ++k) {
            bounds.push_back({Zones.Rings[k].From, k == 0});
            bounds.push_back({Zones.Rings[k].To, false});
        }
        std::vector<int64_t> thresholds;
        for (const TBound& b : bounds) {
            // The first n beyond the bound (MaxN + 1: none is).
            int64_t lo = -1;
            int64_t hi = MaxN + 1;
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                const double z = ZenithOf(mid);
                ((b.Closed ? z >= b.Zenith : z > b.Zenith) ? hi : lo) = mid;
            }
            thresholds.push_back(hi);
        }
        const std::vector<int64_t> boundThresholds = thresholds;
        std::sort(thresholds.begin(), thresholds.end());
        thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
        Thresholds = thresholds;
        Classes.clear();
        for (size_t i = 0; i <= Thresholds.size(); ++i) {
            const int64_t first = i == 0 ? 0 : Thresholds[i - 1];
            Classes.push_back(first <= MaxN ? RingOfN(first) : -1);
        }
        // Around each threshold, the step function must agree with the
        // exact ring value by value; where it does not, the exact formula
        // decides.
        for (size_t i = 0; i < bounds.size(); ++i) {
            const int64_t t = std::min(boundThresholds[i], MaxN);
            int64_t first = t;
            for (int64_t step = 16;; step *= 2) {
                first = t - step;
                if (first <= 0 || ZenithOf(first) < bounds[i].Zenith - kZenithBandDistance)
                    break;
            }
            int64_t last = t;
            for (int64_t step = 16;; step *= 2) {
                last = t + step;
                if (last >= MaxN || ZenithOf(last) > bounds[i].Zenith + kZenithBandDistance)
                    break;
            }
            first = std::max<int64_t>(first, 0);
            last = std::min(last, MaxN);
            int64_t stepFirst = 0;
            int64_t stepLast = 0;
            for (int64_t n = first; n <= last; ++n) {
                if (StepOf(n, stepFirst, stepLast) != RingOfN(n)) {
                    SlowBands.push_back({first, last});
                    break;
                }
            }
        }
    }

    const TGrid& Grid;
    const TZoneSet& Zones;
    const TLensFunction& Lens;
    double Limit;
    double North = 0.0;
    double SegmentsPerDegree = 0.0;
    double SegmentMargin = 0.0;
    bool Fast = false;
    int64_t MaxN = -1;
    std::vector<int64_t> Thresholds; // ascending: where the step function steps
    std::vector<int> Classes;        // ring of each step, Thresholds.size() + 1 of them
    std::vector<TBand> SlowBands;
};

TZoneCounts EmptyCounts(const TZoneSet& zones) {
    TZoneCounts counts;
    counts.Rings = int(zones.Rings.size());
    counts.Segments = zones.Segments;
    counts.Pixels.assign(size_t(counts.Rings) * size_t(counts.Segments), 0);
    counts.Sky.assign(counts.Pixels.size(), 0);
    return counts;
}

// Adds pixels dx = from..to of one zone; row holds the bytes of pixel dx = first.
struct TZoneAdder {
    TZoneCounts& Counts;
    const uint8_t* Row;
    int64_t First;

    void Add(int zone, int64_t from, int64_t to) const {
        if (zone < 0)
            return;
        Counts.Pixels[size_t(zone)] += to - from + 1;
        int64_t sky = 0;
        for (const uint8_t *p = Row + (from - First) * 3, *end = p + (to - from + 1) * 3; p != end;
             p += 3)
            sky += *p != 0;
        Counts.Sky[size_t(zone)] += sky;
    }
};

// Pixels dxFirst..dxLast of one ring on one side of the centre column: two
// pixels that the fast azimuth puts clear of every bound into the same
// segment have every pixel between them in that segment, since the true
// azimuth turns monotonically between them through less than half a turn.
void CountRingRun(const TZoneFinder& finder, int ring, int64_t dy, int64_t dxFirst, int64_t dxLast,
                  const TZoneAdder& adder) {
    int64_t step = 1;
    for (int64_t dx = dxFirst; dx <= dxLast;) {
        const int segment = finder.FastSegment(dx, dy);
        if (segment < 0) {
            adder.Add(ring * finder.Segments + finder.ExactSegment(dx, dy), dx, dx);
            ++dx;
            continue;
        }
        const int64_t good = RunEnd(
            dx, dxLast, step, [&](int64_t x) { return finder.FastSegment(x, dy) == segment; });
        adder.Add(ring * finder.Segments + segment, dx, good);
        step = std::max<int64_t>(1, good - dx + 1);
        dx = good + 1;
    }
}

void CountRowFast(const TZoneFinder& finder, int64_t dy, int64_t dxFirst, int64_t dxLast,
                  const TZoneAdder& adder) {
    const int64_t dy2 = dy * dy;
    int64_t dx = dxFirst;
    while (dx <= dxLast) {
        // Left of the centre column, then from it rightward: along each part
        // n is monotone and the azimuth turns through less than half a turn.
        const int64_t partLast = dx < 0 ? std::min<int64_t>(dxLast, -1) : dxLast;
        if (dx == 0 && dy == 0) {
            adder.Add(finder.ExactZone(0, 0), 0, 0);
            ++dx;
            continue;
        }
        const int64_t n = dx * dx + dy2;
        int64_t stepFirst = 0;
        int64_t stepLast = 0;
        const int ring = finder.StepOf(n, stepFirst, stepLast);
        int64_t runLast = partLast;
        if (dx >= 0) {
            if (stepLast != std::numeric_limits<int64_t>::max())
                runLast = std::min(runLast, FloorSqrt(stepLast - dy2));
        } else if (stepFirst > dy2) {
            runLast = std::min(runLast, -CeilSqrt(stepFirst - dy2));
        }
        const int64_t nEnd = runLast * runLast + dy2;
        if (finder.TouchesSlowBand(std::min(n, nEnd), std::max(n, nEnd))) {
            for (; dx <= runLast; ++dx)
                adder.Add(finder.ExactZone(dx, dy), dx, dx);
            continue;
        }
        if (ring >= 0)
            CountRingRun(finder, ring, dy, dx, runLast, adder);
        dx = runLast + 1;
    }
}

TZoneCounts Count(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                  const TLensFunction& lens, bool direct) {
    CheckZoneSet(zones);
    lens.CheckIncreasing(zones.Rings.back().To);
    TZoneCounts counts = EmptyCounts(zones);
    const TZoneFinder finder(grid, zones, lens);
    const bool fast = finder.IsFast() && !direct;
    ForEachCircleRowOnImage(grid.GetGridLoc(), bwImage,
                            [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* row) {
                                const TZoneAdder adder{counts, row, dxFirst};
                                if (fast) {
                                    CountRowFast(finder, dy, dxFirst, dxLast, adder);
                                    return;
                                }
                                for (int64_t dx = dxFirst; dx <= dxLast; ++dx)
                                    adder.Add(finder.ExactZone(dx, dy), dx, dx);
                            });
    return counts;
}

} // namespace

TZoneCounts CountZones(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                       const TLensFunction& lens) {
    return Count(grid, bwImage, zones, lens, false);
}

TZoneCounts CountZonesDirect(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                             const TLensFunction& lens) {
    return Count(grid, bwImage, zones, lens, true);
}

} // namespace zv
