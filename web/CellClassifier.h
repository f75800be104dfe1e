// SPDX-License-Identifier: MIT
#pragma once

#include "web/ZoneClassifier.h"
#include "web/uGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace zv {

// Assigns pixels of the horizon circle to the web's cells as CellIndexAt
// does, without its per-pixel extended-precision square root and arc
// functions: the web's rings and sectors as zones of a TZoneClassifier.
class TCellClassifier final : private TZoneClassifier::TShape {
public:
    explicit TCellClassifier(const TGrid& grid);
    TCellClassifier(const TCellClassifier&) = delete;
    TCellClassifier& operator=(const TCellClassifier&) = delete;

    // The cell of the pixel at offset (dx, dy) from the centre; for offsets
    // within the circle the same as the grid's CellIndexAt.
    int32_t CellAt(int64_t dx, int64_t dy) const { return Zones.ZoneAt(dx, dy); }

    // Counts the pixels dxFirst..dxLast of the row at offset dy into allCounts
    // and, where the first of a pixel's pixelWidth bytes (1 or 3) in skyRow is
    // not 0, into skyCounts. skyRow points at the first pixel's bytes, or is
    // null for pixels outside the image (none of them is sky).
    void CountSpan(int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* skyRow,
                   int64_t* skyCounts, int64_t* allCounts, int pixelWidth = 3) const {
        Zones.CountSpan(dy, dxFirst, dxLast, skyRow, skyCounts, allCounts, pixelWidth);
    }

    // The zones of those pixels as runs (TZoneClassifier::RunsOfSpan), -1
    // beyond the last ring.
    void RunsOfSpan(int64_t dy, int64_t dxFirst, int64_t dxLast,
                    std::vector<TZoneClassifier::TRun>& runs) const {
        Zones.RunsOfSpan(dy, dxFirst, dxLast, runs);
    }
    // Fast paths in use (tests check that both paths are exercised).
    bool FastRings() const { return Zones.FastRings(); }
    bool FastSectors() const { return Zones.FastSectors(); }

private:
    double ZenithOfN(int64_t n) const override;
    int RingOfZenith(double zenith) const override;
    int32_t ExactZone(int64_t dx, int64_t dy) const override;
    int32_t ExactSector(int ring, int64_t dx, int64_t dy) const override;

    const TGrid& Grid;
    // The classifier's tables, under 7 KB (most of it the 360 sectors' bound
    // directions): a classifier built per photograph stays off the heap, and
    // one that outgrew this would throw rather than quietly allocate.
    std::array<std::byte, 8192> Arena;
    std::pmr::monotonic_buffer_resource Memory;
    TZoneClassifier Zones;
};

} // namespace zv
