// SPDX-License-Identifier: MIT
#pragma once

#include "web/uGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

// Assigns pixels of the horizon circle to cells as CellIndexAt does, without
// its per-pixel extended-precision square root and arc functions.
//
// The ring depends only on n = dx² + dy². Per web it is found once as a step
// function of n: each ring boundary's threshold comes from the exact zenith
// formula, and a band of n around it, wide enough that the exact zenith lies
// far (1e-9 degrees) from the boundary at both ends, is checked value by
// value. Outside the bands the exact zenith is monotone in n to well within
// that distance, so the step function is the exact ring; a band that fails its
// check is left to the exact formula.
//
// The sector comes from a table-driven arc tangent in double precision, good
// to about 1e-10 degrees. A pixel whose azimuth lies within a margin (1e-6
// degrees, widened for huge north values) of a sector boundary of its ring,
// 0/360 included, is classified by the exact formula; any other pixel lies in
// the same sector under both computations. Counting along a row needs the
// sector only at the ends of runs: between two pixels of one ring and side of
// the centre column that lie clear in the same sector, every pixel does.
class TCellClassifier {
public:
    explicit TCellClassifier(const TGrid& grid);

    // The cell of the pixel at offset (dx, dy) from the centre; for offsets
    // within the circle the same as the grid's CellIndexAt.
    int32_t CellAt(int64_t dx, int64_t dy) const;

    // Counts the pixels dxFirst..dxLast of the row at offset dy into allCounts
    // and, where the first of a pixel's three bytes in skyRow is not 0, into
    // skyCounts. skyRow points at the first pixel's bytes, or is null for
    // pixels outside the image (none of them is sky).
    void CountSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                   int64_t* skyCounts, int64_t* allCounts) const;

    // Fast paths in use (tests check that both paths are exercised).
    bool FastRings() const { return UseFastRings; }
    bool FastSectors() const { return UseFastSectors; }

private:
    struct TBand {
        int64_t First;
        int64_t Last;
    };

    int32_t ExactCell(int64_t dx, int64_t dy) const;
    int RingOf(int64_t n) const; // -1: leave to the exact formula
    int32_t FastCell(int64_t dx, int64_t dy, int64_t n) const;
    // Sector within the ring, or -1 when the pixel lies near a boundary.
    int32_t FastSector(int ring, int64_t dx, int64_t dy) const;
    void CountRing(int ring, int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                   int64_t* skyCounts, int64_t* allCounts) const;
    void FindRingThresholds();
    std::span<const TBand> SlowBands() const { return {SlowBandStore.data(), SlowBandCount}; }

    const TGrid& Grid;
    bool UseFastRings = false;
    bool UseFastSectors = false;
    int64_t MaxN = -1;
    // Threshold[k]: the smallest n beyond ring k; Threshold[11] is a sentinel.
    std::array<int64_t, TGrid::kRingCount + 1> Threshold{};
    // At most one band per ring boundary: a fixed array keeps a classifier,
    // built per photograph, off the heap.
    std::array<TBand, TGrid::kRingCount> SlowBandStore{};
    size_t SlowBandCount = 0;
    double North = 0.0;
    std::array<double, TGrid::kRingCount> SectorsPerDegree{};
    std::array<double, TGrid::kRingCount> SectorMargin{};
    std::array<int32_t, TGrid::kRingCount> SectorCount{};
    std::array<int32_t, TGrid::kRingCount> FirstCell{};
};

} // namespace zv
