// SPDX-License-Identifier: MIT
#include "web/CellRowCounter.h"

#include "web/CellClassifier.h"
#include "web/CircleSpans.h"

#include <cmath>
#include <span>

namespace zv {

namespace {

// An image's size, as the circle walk reads it, with no pixels: every row is
// one byte that the walk's pointers never move from.
struct TImageSize {
    int ImageWidth;
    int ImageHeight;
    int Width() const { return ImageWidth; }
    int Height() const { return ImageHeight; }
    static constexpr int PixelWidth() { return 0; }
    const uint8_t* ScanLine(int) const { return &NoPixel; }
    static constexpr uint8_t NoPixel = 0;
};

} // namespace

// The doubles are compared exactly, so the slightest change of north or edge zenith makes another
// web. A NaN north equals nothing, not even itself.
bool TCellRowCounter::TWeb::operator==(const TWeb& other) const {
    return Loc.CenterX == other.Loc.CenterX && Loc.CenterY == other.Loc.CenterY &&
           Loc.Radius == other.Loc.Radius && Loc.North == other.Loc.North &&
           LensType == other.LensType && EdgeZenith == other.EdgeZenith;
}

TCellRowCounter::TWeb TCellRowCounter::WebOf(const TGrid& grid) {
    return {grid.GetGridLoc(), grid.GetLensType(), grid.GetEdgeZenith()};
}

void TCellRowCounter::Prepare(const TGrid& grid) {
    // Drops the previous image's counts: CountsFor gives null until a new image is complete.
    NextRow = -1;
    Web = WebOf(grid);
    // A web the openness counts by another way (no circle, no north).
    Grid = Web.Loc.Radius > 0 && std::isfinite(Web.Loc.North) ? &grid : nullptr;
}

void TCellRowCounter::FindRuns(int width, int height) {
    Runs.clear();
    RunRows.clear();
    RunsAll.fill(0);
    RunsWidth = -1; // until the runs are whole
    const TCellClassifier classifier(*Grid);
    ForEachSpan(
        Web.Loc, TImageSize{width, height}, TCircleSpans::OnImage,
        [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t*) {
            // The entry is pushed before its runs are added, so Runs.size() is the index of this
            // row's first run. Offsets from the centre become image rows and columns here.
            RunRows.push_back({Web.Loc.CenterY + dy, Web.Loc.CenterX + dxFirst, Runs.size()});
            classifier.RunsOfSpan(dy, dxFirst, dxLast, Runs);
        });
    // Its Y is past the last image row, so the search in Row stops here at the latest, and the
    // last real row finds its end in this entry's RunsBegin.
    RunRows.push_back({int64_t(height), 0, Runs.size()});
    for (const TZoneClassifier::TRun& run : Runs)
        if (run.Zone >= 0)
            RunsAll[size_t(run.Zone)] += run.Count;
    // The key is set only after everything is built. If something above throws, the width stays
    // -1, which matches no image, and the next Start builds the runs again.
    RunsWeb = Web;
    RunsWidth = width;
    RunsHeight = height;
}

void TCellRowCounter::Start(int width, int height, uint64_t version) {
    Version = version;
    NextRow = -1;
    if (!Grid)
        return;
    if (width != RunsWidth || height != RunsHeight || !(Web == RunsWeb))
        FindRuns(width, height);
    Counts.Sky.fill(0);
    // The pixels per cell depend only on the web and the image size, so they are copied rather
    // than counted by row.
    Counts.All = RunsAll;
    NextRunRow = 0;
    NextRow = 0;
}

// Rows count only in the order 0, 1, 2 and so on. If row 3 comes while row 2 is due, it is
// ignored, NextRow stays at 2, and the image is never complete unless row 2 still comes.
void TCellRowCounter::Row(int y, const uint8_t* sky) {
    if (NextRow != y)
        return;
    ++NextRow;
    // Moves forward only, which the rising rows allow. For a circle on rows 5 to 9, rows 0 to 4
    // stay at the first entry and return below.
    while (RunRows[NextRunRow].Y < y)
        ++NextRunRow;
    const TRowRuns& row = RunRows[NextRunRow];
    if (row.Y != y)
        return; // no pixel of the circle on this row
    const std::span<const TZoneClassifier::TRun> runs(
        Runs.data() + row.RunsBegin, RunRows[NextRunRow + 1].RunsBegin - row.RunsBegin);
    TZoneClassifier::CountRuns(runs, sky + row.XFirst, Counts.Sky.data());
}

const TCellCountsOnImage* TCellRowCounter::CountsFor(const TGrid& grid, int width, int height,
                                                     uint64_t version) const {
    // The test for >= 0 matters before the first image: NextRow and RunsHeight are then both -1
    // and would pass as equal.
    const bool complete = NextRow >= 0 && NextRow == RunsHeight;
    return complete && width == RunsWidth && height == RunsHeight && version == Version &&
                   WebOf(grid) == Web
               ? &Counts
               : nullptr;
}

} // namespace zv
