// SPDX-License-Identifier: MIT
#include "web/CellClassifier.h"

#include "web/IntegerSqrt.h"
#include "web/RunEnd.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Up to this radius n = dx² + dy² and the distance formula's dx * dx + dy * dy
// are exact in double, and the exact bearing's own rounding stays far below
// the sector margin. Larger webs (millions of pixels across) take the exact
// formula throughout.
constexpr int64_t kFastRadiusLimit = int64_t(1) << 22;

// How far the exact zenith must lie from a ring boundary at the ends of the
// band checked value by value; its rounding errors are below 1e-12 degrees.
constexpr double kZenithBandDistance = 1e-9;

// How close to a sector boundary the fast azimuth may come; the fast arc
// tangent is good to about 1e-10 degrees and the exact formula's constants
// move it by about 1e-11 degrees.
constexpr double kSectorMarginDegrees = 1e-6;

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

} // namespace

TCellClassifier::TCellClassifier(const TGrid& grid) : Grid(grid), North(grid.North) {
    AtanTable();
    for (int k = 0; k < TGrid::kRingCount; ++k) {
        SectorCount[k] = grid.SectorCount[k];
        FirstCell[k] = grid.FirstCell[k];
    }
    const int64_t r = grid.Radius;
    if (r >= 1 && r <= kFastRadiusLimit) {
        MaxN = r * r;
        FindRingThresholds();
        UseFastRings = true;
    }
    // The exact azimuth is rounded at the magnitude of North - bearing + 180;
    // the margin covers a few units of that rounding too.
    const double magnitude = std::fabs(North) + 540.0;
    const double margin =
        kSectorMarginDegrees + 8.0 * (std::nextafter(magnitude, 2 * magnitude) - magnitude);
    UseFastSectors = std::isfinite(North) && margin < 1e-3;
    for (int k = 0; k < TGrid::kRingCount; ++k) {
        SectorsPerDegree[k] = double(SectorCount[k]) / 360.0;
        SectorMargin[k] = margin * SectorsPerDegree[k];
    }
}

void TCellClassifier::FindRingThresholds() {
    auto zenith = [this](int64_t n) { return Grid.ZenithOfDistance(std::sqrt(double(n))); };
    for (int k = 0; k < TGrid::kRingCount; ++k) {
        const double outer = Grid.OuterZenith[k];
        auto beyond = [&](int64_t n) { return zenith(n) > outer; };
        // Smallest n in 1..MaxN + 1 beyond the boundary (MaxN + 1: none is).
        int64_t lo = 0;
        int64_t hi = MaxN + 1;
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (beyond(mid) ? hi : lo) = mid;
        }
        const int64_t t = hi;
        int64_t first = t;
        for (int64_t step = 16;; step *= 2) {
            first = t - step;
            if (first <= 0 || zenith(first) <= outer - kZenithBandDistance)
                break;
        }
        int64_t last = t;
        for (int64_t step = 16;; step *= 2) {
            last = t + step;
            if (last >= MaxN || zenith(last) > outer + kZenithBandDistance)
                break;
        }
        first = std::max<int64_t>(first, 0);
        last = std::min(last, MaxN);
        for (int64_t n = first; n <= last; ++n) {
            if (beyond(n) != (n >= t)) {
                SlowBandStore[SlowBandCount++] = {first, last};
                break;
            }
        }
        Threshold[k] = t;
    }
    Threshold[TGrid::kRingCount] = std::numeric_limits<int64_t>::max();
}

int32_t TCellClassifier::ExactCell(int64_t dx, int64_t dy) const {
    return Grid.CellOfOffset(double(dx), double(dy));
}

int TCellClassifier::RingOf(int64_t n) const {
    if (n <= 0 || n > MaxN)
        return -1;
    for (const TBand& band : SlowBands()) {
        if (n >= band.First && n <= band.Last)
            return -1;
    }
    int ring = 0;
    while (n >= Threshold[ring])
        ++ring;
    return ring < TGrid::kRingCount ? ring : -1;
}

int32_t TCellClassifier::FastSector(int ring, int64_t dx, int64_t dy) const {
    const double bearing = FastAtan2(AtanTable(), double(dx), -double(dy)) * kRadiansToDegrees;
    double azimuth = bearing - North + 180.0;
    azimuth -= 360.0 * std::floor(azimuth / 360.0);
    const double s = azimuth * SectorsPerDegree[ring];
    const double whole = std::floor(s);
    const double fraction = s - whole;
    const int32_t sector = int32_t(whole);
    if (fraction < SectorMargin[ring] || fraction > 1.0 - SectorMargin[ring] || sector < 0 ||
        sector >= SectorCount[ring])
        return -1;
    return sector;
}

int32_t TCellClassifier::FastCell(int64_t dx, int64_t dy, int64_t n) const {
    const int ring = RingOf(n);
    const int32_t sector = ring < 0 || !UseFastSectors ? -1 : FastSector(ring, dx, dy);
    return sector < 0 ? ExactCell(dx, dy) : FirstCell[ring] + sector;
}

int32_t TCellClassifier::CellAt(int64_t dx, int64_t dy) const {
    if (!UseFastRings || std::abs(dx) > kFastRadiusLimit || std::abs(dy) > kFastRadiusLimit)
        return ExactCell(dx, dy);
    return FastCell(dx, dy, dx * dx + dy * dy);
}

namespace {

struct TCounter {
    const uint8_t* SkyRow; // bytes of the span's first pixel, or null
    int64_t First;         // dx of that pixel
    int64_t* Sky;
    int64_t* All;

    // Pixels dx = from..to in one cell.
    void Add(int32_t cell, int64_t from, int64_t to) const {
        if (cell < 0 || cell >= TGrid::kCellCount)
            return; // only a pixel beyond the horizon has no cell
        All[cell] += to - from + 1;
        if (!SkyRow)
            return;
        int64_t sky = 0;
        for (const uint8_t *p = SkyRow + (from - First) * 3, *end = p + (to - from + 1) * 3;
             p != end; p += 3)
            sky += *p != 0;
        Sky[cell] += sky;
    }
};

} // namespace

void TCellClassifier::CountSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                                int64_t* skyCounts, int64_t* allCounts) const {
    const TCounter counter{skyRow, dxFirst, skyCounts, allCounts};
    if (!UseFastRings || !UseFastSectors || std::abs(dy) > kFastRadiusLimit) {
        for (int64_t dx = dxFirst; dx <= dxLast; ++dx)
            counter.Add(ExactCell(dx, dy), dx, dx);
        return;
    }
    // Left of the centre column, on it, right of it: along each part the
    // ring changes only at known columns and the azimuth turns monotonically
    // through less than 180 degrees.
    const int64_t dy2 = dy * dy;
    int64_t dx = dxFirst;
    while (dx <= dxLast) {
        const int64_t partLast = dx < 0 ? std::min<int64_t>(dxLast, -1) : dxLast;
        if (dx == 0 && dy == 0) {
            counter.Add(ExactCell(0, 0), 0, 0);
            ++dx;
            continue;
        }
        const int ring = RingOf(dx * dx + dy2);
        if (ring < 0) {
            counter.Add(ExactCell(dx, dy), dx, dx);
            ++dx;
            continue;
        }
        // Last column of this ring within the part.
        int64_t ringLast = partLast;
        if (dx >= 0)
            ringLast = std::min(ringLast, FloorSqrt(Threshold[ring] - 1 - dy2));
        else if (ring > 0)
            ringLast = std::min(ringLast, -CeilSqrt(Threshold[ring - 1] - dy2));
        if (!SlowBands().empty()) {
            // Leave a run that touches a band of the exact formula to CellAt.
            const int64_t nA = dx * dx + dy2;
            const int64_t nB = ringLast * ringLast + dy2;
            const int64_t nLow = std::min(nA, nB);
            const int64_t nHigh = std::max(nA, nB);
            bool touches = false;
            for (const TBand& band : SlowBands())
                touches = touches || (band.First <= nHigh && band.Last >= nLow);
            if (touches) {
                for (; dx <= ringLast; ++dx)
                    counter.Add(CellAt(dx, dy), dx, dx);
                continue;
            }
        }
        CountRing(ring, dy, dx, ringLast,
                  counter.SkyRow ? counter.SkyRow + (dx - dxFirst) * 3 : nullptr, skyCounts,
                  allCounts);
        dx = ringLast + 1;
    }
}

// Pixels dxFirst..dxLast of one ring on one side of the centre column. Two
// pixels that the fast sector puts clear of every boundary into the same
// sector have all pixels between them in that sector: the true azimuth runs
// monotonically between theirs, through less than a turn, and the exact one
// stays within its rounding of the true one.
void TCellClassifier::CountRing(int ring, int64_t dy, int64_t dxFirst, int64_t dxLast,
                                const uint8_t* skyRow, int64_t* skyCounts,
                                int64_t* allCounts) const {
    const TCounter counter{skyRow, dxFirst, skyCounts, allCounts};
    int64_t step = 1;
    for (int64_t dx = dxFirst; dx <= dxLast;) {
        const int32_t sector = FastSector(ring, dx, dy);
        if (sector < 0) {
            counter.Add(ExactCell(dx, dy), dx, dx);
            ++dx;
            continue;
        }
        // The run's end, searched from the last run's length.
        const int64_t good =
            RunEnd(dx, dxLast, step, [&](int64_t x) { return FastSector(ring, x, dy) == sector; });
        counter.Add(FirstCell[ring] + sector, dx, good);
        step = std::max<int64_t>(1, good - dx + 1);
        dx = good + 1;
    }
}

} // namespace zv
