// SPDX-License-Identifier: MIT
#include "web/ZoneClassifier.h"

#include "platform/IntegerSqrt.h"
#include "platform/RunEnd.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zv {

namespace {

// Up to this radius n = dx² + dy² and the distance formula's dx * dx + dy * dy
// are exact in double, and the exact bearing's own rounding stays far below
// the sector margin. Larger webs (millions of pixels across) take the exact
// formula throughout.
constexpr int64_t kFastRadiusLimit = int64_t(1) << 22;

// How far the exact zenith must lie from a ring bound at the ends of the
// band checked value by value; its rounding errors are below 1e-12 degrees.
constexpr double kZenithBandDistance = 1e-9;

// How close to a sector bound the fast azimuth may come; the fast arc
// tangent is good to about 1e-10 degrees and the exact formulas' constants
// move it by about 1e-11 degrees.
constexpr double kSectorMarginDegrees = 1e-6;

// No end found: offsets left of the centre are negative.
constexpr int64_t kNoRunEnd = std::numeric_limits<int64_t>::min();

// Zones up to which the bounds' directions are kept for guessing run ends.
constexpr int32_t kMaxBounds = 1 << 16;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansToDegrees = 180.0 / kPi;

// atan(t) on [0, 1] by a cubic Taylor expansion around the nearest of 257
// points c = i / 256: |t - c| <= 1/512, so the error is below 3e-12 radians.
constexpr int kAtanSteps = 256;

struct TAtanTable {
    std::array<std::array<double, 4>, kAtanSteps + 1> Coeff;
    TAtanTable() {
        for (int i = 0; i <= kAtanSteps; ++i) {
            const double c = double(i) / kAtanSteps;
            const double q = 1.0 + c * c;
            Coeff[i] = {std::atan(c), 1.0 / q, -c / (q * q),
                        (3.0 * c * c - 1.0) / (3.0 * q * q * q)};
        }
    }
};

const TAtanTable& AtanTable() {
    static const TAtanTable table;
    return table;
}

double Atan01(const TAtanTable& table, double t) {
    const int i = int(t * kAtanSteps + 0.5);
    const std::array<double, 4>& a = table.Coeff[i];
    const double u = t - double(i) / kAtanSteps;
    return a[0] + u * (a[1] + u * (a[2] + u * a[3]));
}

// The angle of (y, x) in radians, (-pi, pi], as atan2; (0, 0) is not asked.
double FastAtan2(const TAtanTable& table, double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double a = ay <= ax ? Atan01(table, ay / ax) : kPi / 2 - Atan01(table, ax / ay);
    if (x < 0)
        a = kPi - a;
    return y < 0 ? -a : a;
}

uint64_t LoadWord(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The pixels among count at sky (pixelWidth bytes each, 1 or 3) whose first
// byte is not 0. Eight pixels' first bytes fill one word, whose non-zero bytes
// are counted at once: at three bytes a pixel, three little-endian words with
// their first bytes masked out and merged.
int64_t CountSky(const uint8_t* sky, int64_t count, int pixelWidth) {
    static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");
    constexpr uint64_t kFirst0 = 0x00FF0000FF0000FF; // pixels 0, 1, 2 of the first word
    constexpr uint64_t kFirst1 = 0xFF0000FF0000FF00; // pixels 3, 4, 5 of the second
    constexpr uint64_t kFirst2 = 0x0000FF0000FF0000; // pixels 6, 7 of the third
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    constexpr uint64_t kOnes = 0x0101010101010101;
    const auto nonZeroBytes = [](uint64_t firsts) {
        // The top bit of each byte: set where the byte is not 0.
        const uint64_t nonZero = (((firsts & kLow7) + kLow7) | firsts) >> 7 & kOnes;
        return int64_t((nonZero * kOnes) >> 56);
    };
    int64_t total = 0;
    int64_t i = 0;
    if (pixelWidth == 1) {
        for (; i + 8 <= count; i += 8, sky += 8)
            total += nonZeroBytes(LoadWord(sky));
        for (; i < count; ++i, ++sky)
            total += *sky != 0;
        return total;
    }
    for (; i + 8 <= count; i += 8, sky += 24)
        total += nonZeroBytes((LoadWord(sky) & kFirst0) | (LoadWord(sky + 8) & kFirst1) |
                              (LoadWord(sky + 16) & kFirst2));
    for (; i < count; ++i, sky += 3)
        total += *sky != 0;
    return total;
}

} // namespace

TZoneClassifier::TZoneClassifier(const TShape& shape, const TGridLoc& loc,
                                 std::span<const TRingBound> bounds,
                                 std::span<const int32_t> sectorCounts,
                                 std::span<const int32_t> firstZones, int32_t zoneCount,
                                 std::pmr::memory_resource* memory)
    : Shape(shape), ZoneCount(zoneCount), North(loc.North), Thresholds(memory), Classes(memory),
      SlowBands(memory), SectorCount(sectorCounts.begin(), sectorCounts.end(), memory),
      FirstZone(firstZones.begin(), firstZones.end(), memory), SectorsPerDegree(memory),
      SectorMargin(memory), Bound(memory), NarrowSectors(memory) {
    AtanTable();
    const int64_t r = loc.Radius;
    if (r >= 1 && r <= kFastRadiusLimit) {
        MaxN = r * r;
        FindRingSteps(bounds);
        UseFastRings = true;
    }
    // The exact azimuth is rounded at the magnitude of North - bearing + 180;
    // the margin covers a few units of that rounding too.
    const double magnitude = std::fabs(North) + 540.0;
    const double margin =
        kSectorMarginDegrees + 8.0 * (std::nextafter(magnitude, 2 * magnitude) - magnitude);
    UseFastSectors = std::isfinite(North) && margin < 1e-3;
    SectorsPerDegree.reserve(SectorCount.size());
    SectorMargin.reserve(SectorCount.size());
    for (const int32_t count : SectorCount) {
        SectorsPerDegree.push_back(double(count) / 360.0);
        SectorMargin.push_back(margin * SectorsPerDegree.back());
    }
    if (UseFastSectors && ZoneCount <= kMaxBounds) {
        const double marginRadians = margin / kRadiansToDegrees;
        SinMargin2 = std::sin(marginRadians) * std::sin(marginRadians);
        Bound.assign(size_t(ZoneCount), TDirection{0.0, 0.0});
        NarrowSectors.assign(SectorCount.size(), false);
        // The bearings from a north reduced exactly, far nearer the truth
        // than the exact formula's own, which the margin covers.
        const double north = std::fmod(North, 360.0);
        for (size_t ring = 0; ring < SectorCount.size(); ++ring) {
            const int32_t count = SectorCount[ring];
            const bool inRange = FirstZone[ring] >= 0 && count >= 1 &&
                                 int64_t(FirstZone[ring]) + count <= int64_t(ZoneCount);
            if (!inRange)
                continue;
            NarrowSectors[ring] = count >= 3;
            for (int32_t j = 0; j < count; ++j) {
                const double bearing =
                    (double(j) * 360.0 / double(count) + north - 180.0) / kRadiansToDegrees;
                Bound[size_t(FirstZone[ring] + j)] = {std::sin(bearing), -std::cos(bearing)};
            }
        }
    }
}

void TZoneClassifier::FindRingSteps(std::span<const TRingBound> bounds) {
    const auto zenith = [this](int64_t n) { return Shape.ZenithOfN(n); };
    std::pmr::vector<int64_t> boundThresholds(Thresholds.get_allocator());
    boundThresholds.reserve(bounds.size());
    for (const TRingBound& b : bounds) {
        // The first n beyond the bound (MaxN + 1: none is).
        int64_t lo = -1;
        int64_t hi = MaxN + 1;
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            const double z = zenith(mid);
            ((b.Closed ? z >= b.Zenith : z > b.Zenith) ? hi : lo) = mid;
        }
        boundThresholds.push_back(hi);
    }
    Thresholds.assign(boundThresholds.begin(), boundThresholds.end());
    std::sort(Thresholds.begin(), Thresholds.end());
    Thresholds.erase(std::unique(Thresholds.begin(), Thresholds.end()), Thresholds.end());
    Classes.reserve(Thresholds.size() + 1);
    for (size_t i = 0; i <= Thresholds.size(); ++i) {
        const int64_t first = i == 0 ? 0 : Thresholds[i - 1];
        Classes.push_back(first <= MaxN ? Shape.RingOfZenith(zenith(first)) : -1);
    }
    // Around each threshold the step function must agree with the exact
    // ring value by value; where it does not, the exact formula decides.
    SlowBands.reserve(bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i) {
        const double bound = bounds[i].Zenith;
        const int64_t t = std::min(boundThresholds[i], MaxN);
        int64_t first = t;
        for (int64_t step = 16;; step *= 2) {
            first = t - step;
            if (first <= 0 || zenith(first) < bound - kZenithBandDistance)
                break;
        }
        int64_t last = t;
        for (int64_t step = 16;; step *= 2) {
            last = t + step;
            if (last >= MaxN || zenith(last) > bound + kZenithBandDistance)
                break;
        }
        first = std::max<int64_t>(first, 0);
        last = std::min(last, MaxN);
        int64_t stepFirst = 0;
        int64_t stepLast = 0;
        for (int64_t n = first; n <= last; ++n) {
            if (StepOf(n, stepFirst, stepLast) != Shape.RingOfZenith(zenith(n))) {
                SlowBands.push_back({first, last});
                break;
            }
        }
    }
}

int TZoneClassifier::StepOf(int64_t n, int64_t& first, int64_t& last) const {
    const size_t i =
        size_t(std::upper_bound(Thresholds.begin(), Thresholds.end(), n) - Thresholds.begin());
    first = i == 0 ? 0 : Thresholds[i - 1];
    last = i < Thresholds.size() ? Thresholds[i] - 1 : std::numeric_limits<int64_t>::max();
    return Classes[i];
}

bool TZoneClassifier::TouchesSlowBand(int64_t nLow, int64_t nHigh) const {
    for (const TBand& band : SlowBands)
        if (band.First <= nHigh && band.Last >= nLow)
            return true;
    return false;
}

int32_t TZoneClassifier::FastSector(int ring, int64_t dx, int64_t dy) const {
    const double bearing = FastAtan2(AtanTable(), double(dx), -double(dy)) * kRadiansToDegrees;
    double azimuth = bearing - North + 180.0;
    azimuth -= 360.0 * std::floor(azimuth / 360.0);
    const double s = azimuth * SectorsPerDegree[size_t(ring)];
    const double whole = std::floor(s);
    const double fraction = s - whole;
    const double margin = SectorMargin[size_t(ring)];
    if (fraction < margin || fraction > 1.0 - margin || whole < 0.0 ||
        whole >= double(SectorCount[size_t(ring)]))
        return -1;
    return int32_t(whole);
}

int32_t TZoneClassifier::ZoneAt(int64_t dx, int64_t dy) const {
    if (!UseFastRings || !UseFastSectors || std::abs(dx) > kFastRadiusLimit ||
        std::abs(dy) > kFastRadiusLimit)
        return Shape.ExactZone(dx, dy);
    const int64_t n = dx * dx + dy * dy;
    if (n == 0 || n > MaxN || TouchesSlowBand(n, n))
        return Shape.ExactZone(dx, dy);
    int64_t stepFirst = 0;
    int64_t stepLast = 0;
    const int ring = StepOf(n, stepFirst, stepLast);
    const int32_t sector = ring < 0 ? -1 : FastSector(ring, dx, dy);
    return sector < 0 ? Shape.ExactZone(dx, dy) : FirstZone[size_t(ring)] + sector;
}

void TZoneClassifier::Add(int32_t zone, int64_t count, const uint8_t* sky, int pixelWidth,
                          int64_t* skyCounts, int64_t* allCounts) const {
    if (zone < 0 || zone >= ZoneCount)
        return; // only a pixel beyond the last ring has no zone
    allCounts[zone] += count;
    if (!sky)
        return;
    skyCounts[zone] += CountSky(sky, count, pixelWidth);
}

void TZoneClassifier::CountSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                                int64_t* skyCounts, int64_t* allCounts, int pixelWidth) const {
    WalkSpan(dy, dxFirst, dxLast, [&](int32_t zone, int64_t dx, int64_t count) {
        Add(zone, count, skyRow ? skyRow + (dx - dxFirst) * pixelWidth : nullptr, pixelWidth,
            skyCounts, allCounts);
    });
}

void TZoneClassifier::RunsOfSpan(int64_t dy, int64_t dxFirst, int64_t dxLast,
                                 std::vector<TRun>& runs) const {
    if (ZoneCount > std::numeric_limits<int16_t>::max())
        throw std::logic_error("zone runs hold at most 32767 zones");
    constexpr int64_t kMost = std::numeric_limits<uint16_t>::max();
    const size_t begin = runs.size(); // the runs before are another span's
    const auto append = [&](int32_t zone, int64_t count) {
        // One run, unless it cannot be counted in 16 bits.
        for (; count > 0; count -= kMost) {
            const auto part = uint16_t(std::min(count, kMost));
            if (runs.size() > begin && runs.back().Zone == zone &&
                runs.back().Count <= kMost - part)
                runs.back().Count = uint16_t(runs.back().Count + part);
            else
                runs.push_back({int16_t(zone), part});
        }
    };
    // The walk passes over pixels of no ring without a word: a run of no zone.
    int64_t next = dxFirst;
    WalkSpan(dy, dxFirst, dxLast, [&](int32_t zone, int64_t dx, int64_t count) {
        append(-1, dx - next);
        append(zone >= 0 && zone < ZoneCount ? zone : -1, count);
        next = dx + count;
    });
    append(-1, dxLast + 1 - next);
}

void TZoneClassifier::CountRuns(std::span<const TRun> runs, const uint8_t* sky,
                                int64_t* skyCounts) {
    for (const TRun& run : runs) {
        if (run.Zone >= 0)
            skyCounts[run.Zone] += CountSky(sky, run.Count, 1);
        sky += run.Count;
    }
}

template <class TTake>
void TZoneClassifier::WalkSpan(int64_t dy, int64_t dxFirst, int64_t dxLast,
                               const TTake& take) const {
    if (!UseFastRings || !UseFastSectors || std::abs(dy) > kFastRadiusLimit) {
        for (int64_t dx = dxFirst; dx <= dxLast; ++dx)
            take(Shape.ExactZone(dx, dy), dx, 1);
        return;
    }
    // Left of the centre column, on it, right of it: along each part n is
    // monotone, so the ring changes only at known columns, and the azimuth
    // turns monotonically through less than half a turn.
    const int64_t dy2 = dy * dy;
    int64_t dx = dxFirst;
    while (dx <= dxLast) {
        const int64_t partLast = dx < 0 ? std::min<int64_t>(dxLast, -1) : dxLast;
        if (dx == 0 && dy == 0) {
            take(Shape.ExactZone(0, 0), 0, 1);
            ++dx;
            continue;
        }
        const int64_t n = dx * dx + dy2;
        int64_t stepFirst = 0;
        int64_t stepLast = 0;
        const int ring = StepOf(n, stepFirst, stepLast);
        // Last column of this step within the part.
        int64_t runLast = partLast;
        if (dx >= 0) {
            if (stepLast != std::numeric_limits<int64_t>::max())
                runLast = std::min(runLast, FloorSqrt(stepLast - dy2));
        } else if (stepFirst > dy2) {
            runLast = std::min(runLast, -CeilSqrt(stepFirst - dy2));
        }
        const int64_t nEnd = runLast * runLast + dy2;
        if (TouchesSlowBand(std::min(n, nEnd), std::max(n, nEnd))) {
            for (; dx <= runLast; ++dx)
                take(Shape.ExactZone(dx, dy), dx, 1);
            continue;
        }
        if (ring >= 0)
            WalkRing(ring, dy, dx, runLast, take);
        dx = runLast + 1;
    }
}

bool TZoneClassifier::ClearIn(int ring, int32_t sector, int64_t dx, int64_t dy) const {
    const size_t first = size_t(FirstZone[size_t(ring)]);
    const int32_t count = SectorCount[size_t(ring)];
    const TDirection& from = Bound[first + size_t(sector)];
    const TDirection& to = Bound[first + size_t(sector + 1 == count ? 0 : sector + 1)];
    const double x = double(dx);
    const double y = double(dy);
    // |p| sin of the angle from the first bound to the pixel, and from the
    // pixel to the next bound: both above |p| sin(margin).
    const double fromSide = from.X * y - from.Y * x;
    const double toSide = x * to.Y - y * to.X;
    const double limit = SinMargin2 * (x * x + y * y);
    return fromSide > 0.0 && toSide > 0.0 && fromSide * fromSide > limit && toSide * toSide > limit;
}

// The last x in dx..dxLast with same(x), where same holds from dx up to some
// x and not after it, if a bound of the sector's crossing of the row (or
// dxLast) is that x; else kNoRunEnd.
template <class TSame>
int64_t TZoneClassifier::GuessRunEnd(int ring, int32_t sector, int64_t dy, int64_t dx,
                                     int64_t dxLast, const TSame& same) const {
    const size_t first = size_t(FirstZone[size_t(ring)]);
    const int32_t count = SectorCount[size_t(ring)];
    const TDirection& from = Bound[first + size_t(sector)];
    const TDirection& to = Bound[first + size_t(sector + 1 == count ? 0 : sector + 1)];
    const double crossings[2] = {double(dy) * from.X / from.Y, double(dy) * to.X / to.Y};
    for (const double c : crossings) {
        if (!(c >= double(dx)))
            continue; // behind the run, or not a number
        const int64_t g = c >= double(dxLast) ? dxLast : int64_t(std::floor(c));
        if (same(g)) {
            if (g == dxLast || !same(g + 1))
                return g;
        } else if (g > dx && same(g - 1)) {
            return g - 1; // the pixel on the bound's ray is in neither sector
        }
    }
    return kNoRunEnd;
}

// Pixels dxFirst..dxLast of one ring on one side of the centre column. Two
// pixels that the fast sector puts clear of every bound into the same sector
// have all pixels between them in that sector: the true azimuth runs
// monotonically between theirs, through less than half a turn, and the exact
// one stays within its rounding of the true one.
template <class TTake>
void TZoneClassifier::WalkRing(int ring, int64_t dy, int64_t dxFirst, int64_t dxLast,
                               const TTake& take) const {
    const bool narrow = !Bound.empty() && NarrowSectors[size_t(ring)];
    const int32_t count = SectorCount[size_t(ring)];
    int64_t step = 1;
    int32_t previous = -1; // the sector of the last run, if it ended beside this pixel
    for (int64_t dx = dxFirst; dx <= dxLast;) {
        // A run most often starts in a sector beside the last run's.
        int32_t sector = -1;
        if (narrow && previous >= 0) {
            const int32_t next = previous + 1 == count ? 0 : previous + 1;
            const int32_t before = previous == 0 ? count - 1 : previous - 1;
            sector = ClearIn(ring, next, dx, dy)     ? next
                     : ClearIn(ring, before, dx, dy) ? before
                                                     : -1;
        }
        if (sector < 0)
            sector = FastSector(ring, dx, dy);
        if (sector < 0) {
            // Near a bound: the ring is known, the sector is the exact one.
            // The next pixel most likely lies beside the last run's sector still.
            take(FirstZone[size_t(ring)] + Shape.ExactSector(ring, dx, dy), dx, 1);
            ++dx;
            continue;
        }
        int64_t good = kNoRunEnd;
        if (narrow) {
            // The run's end where a bound of the sector crosses the row, when
            // the pixels there say so.
            good = GuessRunEnd(ring, sector, dy, dx, dxLast,
                               [&](int64_t x) { return ClearIn(ring, sector, x, dy); });
        }
        if (good == kNoRunEnd) {
            // Else searched from the last run's length.
            good = RunEnd(dx, dxLast, step,
                          [&](int64_t x) { return FastSector(ring, x, dy) == sector; });
        }
        take(FirstZone[size_t(ring)] + sector, dx, good - dx + 1);
        step = std::max<int64_t>(1, good - dx + 1);
        previous = sector;
        dx = good + 1;
    }
}

} // namespace zv
