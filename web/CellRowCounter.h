// SPDX-License-Identifier: MIT
#pragma once

#include "image/ClassifiedRows.h"
#include "web/ZoneClassifier.h"
#include "web/uGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// Per cell of the web, the pixels of its circle that lie on the image, and
// how many of those are sky: the part of the openness's counts that reads
// the black/white image.
struct TCellCountsOnImage {
    std::array<int64_t, TGrid::kCellCount> Sky{};
    std::array<int64_t, TGrid::kCellCount> All{};
};

// Those counts taken from a decode's black/white rows as they come
// (TPhotographLoader::SetClassifiedRows), while each row is in the cache, so
// that the openness need not read the whole image again: for a caller that
// sets the web before it loads (the batch tool). Which cell each pixel lies
// in is found once for a web and an image size and kept as runs of pixels,
// so that the photographs after the first under the same web only add up
// the sky in each run.
class TCellRowCounter final : public TClassifiedRows {
public:
    // Before a load: the web to count under, as grid has it now; grid must
    // outlive the load.
    void Prepare(const TGrid& grid);

    void Start(int width, int height, uint64_t version) override;
    void Row(int y, const uint8_t* sky) override;

    // The counts when every row of a black/white image of width x height at
    // version was counted under a web the same as grid's now; null otherwise.
    const TCellCountsOnImage* CountsFor(const TGrid& grid, int width, int height,
                                        uint64_t version) const;

private:
    // What the cells' pixels depend on; the rings are fixed.
    struct TWeb {
        TGridLoc Loc;
        int32_t LensType = 0;
        double EdgeZenith = 0.0;
        bool operator==(const TWeb& other) const;
    };
    static TWeb WebOf(const TGrid& grid);
    // One row of the circle on the image: its first column and runs.
    struct TRowRuns {
        int64_t Y;
        int64_t XFirst;
        size_t RunsBegin;
    };
    void FindRuns(int width, int height);

    const TGrid* Grid = nullptr; // null: the web is not counted this way
    TWeb Web;
    // The runs of the circle's rows on an image of RunsWidth x RunsHeight
    // under RunsWeb, the pixels of each cell among them, and where the next
    // row's runs are.
    std::vector<TZoneClassifier::TRun> Runs;
    std::vector<TRowRuns> RunRows; // the last entry ends the runs
    std::array<int64_t, TGrid::kCellCount> RunsAll{};
    TWeb RunsWeb;
    int RunsWidth = -1;
    int RunsHeight = -1;
    size_t NextRunRow = 0;

    TCellCountsOnImage Counts; // of an image of the runs' size
    int NextRow = -1;          // -1: not counting
    uint64_t Version = 0;
};

} // namespace zv
