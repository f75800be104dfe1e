// SPDX-License-Identifier: MIT
#pragma once

#include "web/uGridLoc.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <vector>

namespace zv {

// Zones of the web's circle: rings of zenith, each split into equal sectors
// of the web's azimuth counted from 0; zone FirstZone[ring] + sector. The
// owner gives the exact formulas, which decide every pixel; this class finds
// most pixels' zones without them, and gives the same zone every time.
//
// The ring depends only on n = dx² + dy². Per web it is found once as a step
// function of n: each ring bound's threshold comes from the exact zenith by
// bisection, and a band of n around it, wide enough that the exact zenith
// lies far (1e-9 degrees) from the bound at both ends, is checked value by
// value. Outside the bands the exact zenith is monotone in n to well within
// that distance, so the step function is the exact ring; a band that fails
// its check is left to the exact formula.
//
// The sector comes from a table-driven arc tangent in double precision, good
// to about 1e-10 degrees. A pixel whose azimuth lies within a margin (1e-6
// degrees, widened for huge north values) of a sector bound of its ring,
// 0/360 included, is left to the exact formula; any other pixel lies in the
// same sector under both. Counting along a row needs the sector only at the
// ends of runs: between two pixels of one ring and side of the centre column
// that lie clear in the same sector, every pixel does.
class TZoneClassifier {
public:
    // The exact formulas of the owner's zones.
    class TShape {
    public:
        // The zenith, degrees, at the squared distance n from the centre.
        virtual double ZenithOfN(int64_t n) const = 0;
        // The ring holding that zenith, -1 for none.
        virtual int RingOfZenith(double zenith) const = 0;
        // The zone of the pixel at offset (dx, dy), -1 for none.
        virtual int32_t ExactZone(int64_t dx, int64_t dy) const = 0;
        // The sector of that pixel within the ring that holds it.
        virtual int32_t ExactSector(int ring, int64_t dx, int64_t dy) const = 0;

    protected:
        ~TShape() = default;
    };

    // A zenith, degrees, where the ring may change: beyond it (at it too
    // when Closed) lies the next ring or none.
    struct TRingBound {
        double Zenith;
        bool Closed;
    };

    // The rings' sector counts and first zones, one each per ring. The
    // tables take their memory from memory, so that a caller can keep a
    // classifier built per photograph off the heap.
    TZoneClassifier(const TShape& shape, const TGridLoc& loc, std::span<const TRingBound> bounds,
                    std::span<const int32_t> sectorCounts, std::span<const int32_t> firstZones,
                    int32_t zoneCount,
                    std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    // The zone of the pixel at offset (dx, dy) within the circle: the shape's
    // exact zone.
    int32_t ZoneAt(int64_t dx, int64_t dy) const;

    // Counts the pixels dxFirst..dxLast of the row at offset dy (within the
    // circle) into allCounts and, where the first of a pixel's pixelWidth
    // bytes (1 or 3) in skyRow is not 0, into skyCounts; pixels of no zone
    // are left out. skyRow points at the first pixel's bytes, or is null for
    // pixels outside the image (none of them is sky).
    void CountSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                   int64_t* skyCounts, int64_t* allCounts, int pixelWidth = 3) const;
    // A stretch of pixels of one row in one zone (-1: none); four bytes, as
    // a web's runs are kept for every row of its circle.
    struct TRun {
        int16_t Zone;
        uint16_t Count;
    };
    // Appends to runs the zones of the pixels dxFirst..dxLast of the row at
    // offset dy, left to right, as CountSpan finds them: what a caller that
    // counts the same rows of image after image (the same web over each)
    // finds once. For at most 32767 zones.
    void RunsOfSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, std::vector<TRun>& runs) const;
    // Counts into skyCounts the pixels of runs, from sky on (one byte a
    // pixel), that are not 0, each to its run's zone.
    static void CountRuns(std::span<const TRun> runs, const uint8_t* sky, int64_t* skyCounts);

    // Fast paths in use (tests check that both paths are exercised).
    bool FastRings() const { return UseFastRings; }
    bool FastSectors() const { return UseFastSectors; }

private:
    struct TBand {
        int64_t First;
        int64_t Last;
    };

    void FindRingSteps(std::span<const TRingBound> bounds);
    // The ring of every n in the step that holds n (-1: none), with that
    // step's first and last n.
    int StepOf(int64_t n, int64_t& first, int64_t& last) const;
    bool TouchesSlowBand(int64_t nLow, int64_t nHigh) const;
    // Sector within the ring, or -1 when the pixel lies near a bound.
    int32_t FastSector(int ring, int64_t dx, int64_t dy) const;
    // Whether the pixel lies in the sector clear of its bounds by the margin,
    // by the sides of the bounds' rays it lies on (no arc tangent); a ring
    // with NarrowSectors only.
    bool ClearIn(int ring, int32_t sector, int64_t dx, int64_t dy) const;
    template <class TSame>
    int64_t GuessRunEnd(int ring, int32_t sector, int64_t dy, int64_t dx, int64_t dxLast,
                        const TSame& same) const;
    // Tells take(zone, dx, count) the runs of one zone along the span, left
    // to right.
    template <class TTake>
    void WalkSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const TTake& take) const;
    template <class TTake>
    void WalkRing(int ring, int64_t dy, int64_t dxFirst, int64_t dxLast, const TTake& take) const;
    void Add(int32_t zone, int64_t count, const uint8_t* sky, int pixelWidth, int64_t* skyCounts,
             int64_t* allCounts) const;

    const TShape& Shape;
    int32_t ZoneCount;
    bool UseFastRings = false;
    bool UseFastSectors = false;
    int64_t MaxN = -1;
    double North = 0.0;
    std::pmr::vector<int64_t> Thresholds; // ascending: where the step function steps
    std::pmr::vector<int> Classes;        // ring of each step, one more than Thresholds
    std::pmr::vector<TBand> SlowBands;
    std::pmr::vector<int32_t> SectorCount;
    std::pmr::vector<int32_t> FirstZone;
    std::pmr::vector<double> SectorsPerDegree;
    std::pmr::vector<double> SectorMargin;
    // The screen direction (sin b, -cos b) of each sector's first bound, at
    // bearing b, from FirstZone[ring] on (empty for very many zones), and
    // whether a ring's sectors are narrow enough (below half a turn) for
    // ClearIn. A bound's ray crosses the row at offset dy at dx = dy * x / y,
    // where a run of one sector most likely ends.
    struct TDirection {
        double X, Y;
    };
    std::pmr::vector<TDirection> Bound;
    std::pmr::vector<bool> NarrowSectors;
    double SinMargin2 = 0.0; // sin² of the margin
};

} // namespace zv
