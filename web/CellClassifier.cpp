// SPDX-License-Identifier: MIT
#include "web/CellClassifier.h"

#include "platform/Trunc.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Presents the web's grid to the general zone classifier. The constructor hands over arrays of
// ring bounds, sector counts and first cells, along with the object itself, whose overrides answer
// single questions from the grid's own functions. The arrays are copied once while the overrides
// read the grid at each call, so the grid must outlive the classifier and stay unchanged.
std::array<TZoneClassifier::TRingBound, TGrid::kRingCount> RingBounds(const TGrid& grid) {
    std::array<TZoneClassifier::TRingBound, TGrid::kRingCount> bounds;
    for (int k = 0; k < TGrid::kRingCount; ++k)
        bounds[size_t(k)] = {grid.GetOuterZenith(k), false};
    return bounds;
}

std::array<int32_t, TGrid::kRingCount> SectorCounts(const TGrid& grid) {
    std::array<int32_t, TGrid::kRingCount> counts;
    for (int k = 0; k < TGrid::kRingCount; ++k)
        counts[size_t(k)] = grid.GetSectorCount(k);
    return counts;
}

std::array<int32_t, TGrid::kRingCount> FirstCells(const TGrid& grid) {
    std::array<int32_t, TGrid::kRingCount> cells;
    for (int k = 0; k < TGrid::kRingCount; ++k)
        cells[size_t(k)] = grid.GetFirstCell(k);
    return cells;
}

} // namespace

// Grid, Arena and Memory are declared before Zones and so are ready when its constructor receives
// them; moving Zones up would break that.
TCellClassifier::TCellClassifier(const TGrid& grid)
    : Grid(grid), Memory(Arena.data(), Arena.size(), std::pmr::null_memory_resource()),
      Zones(*this, grid.GetGridLoc(), RingBounds(grid), SectorCounts(grid), FirstCells(grid),
            TGrid::kCellCount, &Memory) {}

// n is a squared distance in pixels: the offset (3, 4) has n = 25 and distance 5.
double TCellClassifier::ZenithOfN(int64_t n) const {
    return Grid.ZenithOfDistance(std::sqrt(double(n)));
}

// As CellIndexOf: the first ring whose outer zenith is not below the zenith
// (the last ring ends at 90 degrees); a NaN zenith is in none.
int TCellClassifier::RingOfZenith(double zenith) const {
    for (int k = 0; k < TGrid::kRingCount; ++k)
        if (zenith <= Grid.GetOuterZenith(k))
            return k;
    return -1;
}

int32_t TCellClassifier::ExactZone(int64_t dx, int64_t dy) const {
    return Grid.CellOfOffset(double(dx), double(dy));
}

// As CellIndexOf within the ring.
int32_t TCellClassifier::ExactSector(int ring, int64_t dx, int64_t dy) const {
    const int32_t sector =
        Trunc(Grid.AzimuthOfOffset(double(dx), double(dy)) / Grid.GetSectorWidth(ring));
    // With sectors 15 degrees wide, azimuth 47 gives 3; an azimuth of a full 360 would give 24 and
    // is held to the last sector, 23.
    return std::clamp(sector, 0, Grid.GetSectorCount(ring) - 1);
}

} // namespace zv
