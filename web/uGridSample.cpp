// SPDX-License-Identifier: MIT
#include "web/CellClassifier.h"
#include "web/CellRowCounter.h"
#include "web/CircleSpans.h"
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include "image/BWImage.h"
#include "platform/Bitmap.h"
#include "platform/RowFollower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace zv {

namespace {

// Offsets dx, dy from the centre of a rectangle around every pixel of one
// cell, widened by a few pixels beyond the rounding of any formula.
struct TCellBox {
    int64_t DxFirst, DxLast, DyFirst, DyLast;
};

TCellBox CellBox(const TGrid& grid, int32_t cell) {
    int ring = 0;
    while (cell >= grid.GetFirstCell(ring) + grid.GetSectorCount(ring))
        ++ring;
    const double width = grid.GetSectorWidth(ring);
    // Screen bearing = azimuth + north - 180; a pixel at distance t and
    // bearing b lies at (t sin b, -t cos b).
    double first = std::fmod(
        (cell - grid.GetFirstCell(ring)) * width + grid.GetGridLoc().North - 180.0, 360.0);
    if (first < 0)
        first += 360.0;
    const double last = first + width;
    const double inner = grid.ZenithToRadius(grid.GetInnerZenith(ring));
    const double outer = grid.ZenithToRadius(grid.GetOuterZenith(ring));
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    bool any = false;
    const auto take = [&](double t, double bearing) {
        const double b = bearing * (3.14159265358979323846 / 180.0);
        const double x = t * std::sin(b);
        const double y = -t * std::cos(b);
        xLow = any ? std::min(xLow, x) : x;
        xHigh = any ? std::max(xHigh, x) : x;
        yLow = any ? std::min(yLow, y) : y;
        yHigh = any ? std::max(yHigh, y) : y;
        any = true;
    };
    for (const double t : {inner, outer})
        for (const double b : {first, last})
            take(t, b);
    // The outer arc bulges furthest where it crosses an axis.
    for (double axis = 0; axis < 720; axis += 90)
        if (axis > first && axis < last)
            take(outer, axis);
    const double pad = 2.0 + 1e-6 * std::fabs(outer);
    return {int64_t(std::floor(xLow - pad)), int64_t(std::ceil(xHigh + pad)),
            int64_t(std::floor(yLow - pad)), int64_t(std::ceil(yHigh + pad))};
}

// Image rows below which the circle's rows on the image are not worth
// splitting between two threads.
constexpr int64_t kRowsWorthSplitting = 256;

// The counts of CountCells for every cell with a pixel on the image, at a
// cost that follows the image and those cells rather than the whole circle:
// a web far larger than the photograph has most of its rows off the picture,
// and the cells there have openness 0 whatever their pixel count. Cells with
// no pixel on the image get the count of only part of their pixels, all of
// them not sky. counted, when given, holds the counts of the pixels on the
// image, taken as the image was classified: only the rest is counted.
template <class TImage>
TCellCounts CountCellsOverImage(const TGrid& grid, const TImage& image, TRowFollower* beside,
                                const TCellCountsOnImage* counted) {
    const TGridLoc loc = grid.GetGridLoc();
    if (loc.Radius <= 0 || !std::isfinite(loc.North))
        return grid.CountCells(image);
    const int64_t cx = loc.CenterX;
    const int64_t cy = loc.CenterY;
    const int64_t r = loc.Radius;
    const int64_t width = image.Width();
    const int64_t height = image.Height();
    const TCellClassifier classifier(grid);
    const int pixelWidth = int(PixelWidthOf(image));
    TCellCounts counts;
    std::array<int64_t, TGrid::kCellCount> all{};

    // The offsets of a row that lie on the image; (0, -1) where none does.
    const auto onImage = [&](int64_t dy, int64_t h) -> std::pair<int64_t, int64_t> {
        const int64_t y = cy + dy;
        if (y < 0 || y >= height)
            return {0, -1};
        return {std::max<int64_t>(cx - h, 0) - cx, std::min(cx + h, width - 1) - cx};
    };
    const auto countSpan = [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
        classifier.CountSpan(dy, dxFirst, dxLast, sky, counts.Sky.data(), all.data(), pixelWidth);
    };
    const int64_t rowsFirst = std::max<int64_t>(cy - r, 0);
    const int64_t rowsLast = std::min(cy + r, height - 1);
    if (counted) {
        counts.Sky = counted->Sky;
        all = counted->All;
    } else if (beside && rowsLast - rowsFirst >= kRowsWorthSplitting) {
        // The lower half of the rows on the second thread, into counts of
        // its own: sums of whole numbers, so the order changes nothing.
        const int64_t middle = rowsFirst + (rowsLast - rowsFirst) / 2;
        std::array<int64_t, TGrid::kCellCount> lowerSky{};
        std::array<int64_t, TGrid::kCellCount> lowerAll{};
        const auto lowerHalf = [&](int, int) {
            ForEachSpanInRows(loc, image, TCircleSpans::OnImage, middle + 1, rowsLast,
                              [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                                  classifier.CountSpan(dy, dxFirst, dxLast, sky, lowerSky.data(),
                                                       lowerAll.data(), pixelWidth);
                              });
        };
        {
            const TRowFollowerScope following(*beside, lowerHalf);
            beside->RowsReady(1);
            ForEachSpanInRows(loc, image, TCircleSpans::OnImage, rowsFirst, middle, countSpan);
        }
        for (int i = 0; i < TGrid::kCellCount; ++i) {
            counts.Sky[size_t(i)] += lowerSky[size_t(i)];
            all[size_t(i)] += lowerAll[size_t(i)];
        }
    } else {
        ForEachSpan(loc, image, TCircleSpans::OnImage, countSpan);
    }

    // Fixed arrays with a count: at most one box per cell, one span per box.
    std::array<TCellBox, TGrid::kCellCount> boxStore;
    size_t boxCount = 0;
    for (int32_t cell = 0; cell < TGrid::kCellCount; ++cell)
        if (all[cell] > 0)
            boxStore[boxCount++] = CellBox(grid, cell);
    if (boxCount == size_t(TGrid::kCellCount)) {
        // Every cell is partly on the image: the rest of the circle is all
        // there is left to count.
        ForEachSpan(loc, image, TCircleSpans::OffImage, countSpan);
        for (int i = 0; i < TGrid::kCellCount; ++i)
            counts.Other[i] = all[i] - counts.Sky[i];
        return counts;
    }
    const std::span<const TCellBox> boxes(boxStore.data(), boxCount);

    // The rest of those cells' pixels, off the image, row by row within
    // their boxes.
    int64_t dyFirst = r + 1;
    int64_t dyLast = -r - 1;
    for (const TCellBox& box : boxes) {
        dyFirst = std::min(dyFirst, box.DyFirst);
        dyLast = std::max(dyLast, box.DyLast);
    }
    std::array<std::pair<int64_t, int64_t>, TGrid::kCellCount> spanStore;
    for (int64_t dy = std::max(dyFirst, -r); dy <= std::min(dyLast, r); ++dy) {
        const int64_t h = CircleHalfWidth(r, dy);
        size_t spanCount = 0;
        for (const TCellBox& box : boxes)
            if (dy >= box.DyFirst && dy <= box.DyLast &&
                std::max(box.DxFirst, -h) <= std::min(box.DxLast, h))
                spanStore[spanCount++] = {std::max(box.DxFirst, -h), std::min(box.DxLast, h)};
        if (spanCount == 0)
            continue;
        const std::span<std::pair<int64_t, int64_t>> spans(spanStore.data(), spanCount);
        std::sort(spans.begin(), spans.end());
        // Plain variables: older compilers cannot capture structured bindings.
        const std::pair<int64_t, int64_t> on = onImage(dy, h);
        const int64_t onFirst = on.first;
        const int64_t onLast = on.second;
        const auto count = [&](int64_t from, int64_t to) {
            // Leave out what lies on the image: counted above.
            if (onFirst <= onLast) {
                if (from < onFirst)
                    classifier.CountSpan(dy, from, std::min(to, onFirst - 1), nullptr,
                                         counts.Sky.data(), all.data());
                if (to > onLast)
                    classifier.CountSpan(dy, std::max(from, onLast + 1), to, nullptr,
                                         counts.Sky.data(), all.data());
            } else {
                classifier.CountSpan(dy, from, to, nullptr, counts.Sky.data(), all.data());
            }
        };
        int64_t from = spans[0].first;
        int64_t to = spans[0].second;
        for (const auto& [a, b] : spans) {
            if (a > to + 1) {
                count(from, to);
                from = a;
            }
            to = std::max(to, b);
        }
        count(from, to);
    }
    for (int i = 0; i < TGrid::kCellCount; ++i)
        counts.Other[i] = all[i] - counts.Sky[i];
    return counts;
}

} // namespace

TCellCounts TGrid::CountCells(const TBitmap& bwImage) const {
    return CountCellsIn(bwImage);
}

TCellCounts TGrid::CountCells(const TBWImage& bwImage) const {
    return CountCellsIn(bwImage);
}

template <class TImage> TCellCounts TGrid::CountCellsIn(const TImage& bwImage) const {
    TCellCounts counts;
    const TCellClassifier classifier(*this);
    const int pixelWidth = int(PixelWidthOf(bwImage));
    std::array<int64_t, kCellCount> all{};
    ForEachSpan(GetGridLoc(), bwImage, TCircleSpans::All,
                [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                    classifier.CountSpan(dy, dxFirst, dxLast, sky, counts.Sky.data(), all.data(),
                                         pixelWidth);
                });
    for (int i = 0; i < kCellCount; ++i)
        counts.Other[i] = all[i] - counts.Sky[i];
    return counts;
}

TCellCounts TGrid::CountCellsDirect(const TBitmap& bwImage) const {
    TCellCounts counts;
    ForEachSpan(GetGridLoc(), bwImage, TCircleSpans::All,
                [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                    for (int64_t dx = dxFirst; dx <= dxLast; ++dx, sky = sky ? sky + 3 : sky) {
                        const int32_t cell = CellOfOffset(double(dx), double(dy));
                        if (cell < 0 || cell >= kCellCount)
                            continue;
                        ++(sky && sky[0] != 0 ? counts.Sky : counts.Other)[cell];
                    }
                });
    return counts;
}

TCellCounts TGrid::CountCells(const TBitmap& bwImage, const TSampleRule& rule) const {
    return CountCellsIn(bwImage, rule);
}

TCellCounts TGrid::CountCells(const TBWImage& bwImage, const TSampleRule& rule) const {
    return CountCellsIn(bwImage, rule);
}

template <class TImage>
TCellCounts TGrid::CountCellsIn(const TImage& bwImage, const TSampleRule& rule) const {
    TCellCounts counts;
    const TCellClassifier classifier(*this);
    const int pixelWidth = int(PixelWidthOf(bwImage));
    const TGridLoc loc = GetGridLoc();
    std::array<int64_t, kCellCount> all{};
    std::array<int64_t, kCellCount> known{};
    std::array<int64_t, kCellCount> masked{};
    std::array<int64_t, kCellCount> unused{};
    const TPixelMask* mask = rule.Mask && !rule.Mask->Empty() ? rule.Mask : nullptr;
    ForEachSpan(loc, bwImage, TCircleSpans::All,
                [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t*) {
                    classifier.CountSpan(dy, dxFirst, dxLast, nullptr, unused.data(), all.data());
                });
    ForEachSpan(
        loc, bwImage, TCircleSpans::OnImage,
        [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
            const int64_t y = loc.CenterY + dy;
            if (!mask || y >= mask->Height()) {
                classifier.CountSpan(dy, dxFirst, dxLast, sky, counts.Sky.data(), known.data(),
                                     pixelWidth);
                return;
            }
            // Runs of equal mask bytes, each counted whole.
            const uint8_t* row = mask->Row(int32_t(y));
            const int64_t lastOnMask = std::min<int64_t>(dxLast, mask->Width() - 1 - loc.CenterX);
            int64_t from = dxFirst;
            while (from <= dxLast) {
                const bool isMasked = from <= lastOnMask && row[loc.CenterX + from] != 0;
                int64_t to = from;
                while (to < dxLast &&
                       (to + 1 <= lastOnMask && row[loc.CenterX + to + 1] != 0) == isMasked)
                    ++to;
                if (isMasked)
                    classifier.CountSpan(dy, from, to, nullptr, unused.data(), masked.data());
                else
                    classifier.CountSpan(dy, from, to, sky + (from - dxFirst) * pixelWidth,
                                         counts.Sky.data(), known.data(), pixelWidth);
                from = to + 1;
            }
        });
    for (int i = 0; i < kCellCount; ++i) {
        // Off-image pixels are known canopy unless the rule leaves them out.
        const int64_t knownAll = rule.OutsideUnknown ? known[i] : all[i] - masked[i];
        counts.Other[i] = knownAll - counts.Sky[i];
        counts.Unknown[i] = all[i] - knownAll;
    }
    return counts;
}

void TGrid::SampleCells(const TBitmap& bwImage, TCells& cells, const TSampleRule& rule,
                        TRowFollower* beside) const {
    SampleCellsIn(bwImage, cells, rule, beside);
}

void TGrid::SampleCells(const TBWImage& bwImage, TCells& cells, const TSampleRule& rule,
                        TRowFollower* beside, const TCellCountsOnImage* onImage) const {
    SampleCellsIn(bwImage, cells, rule, beside, onImage);
}

template <class TImage>
void TGrid::SampleCellsIn(const TImage& bwImage, TCells& cells, const TSampleRule& rule,
                          TRowFollower* beside, const TCellCountsOnImage* onImage) const {
    if (rule.IsDefault()) {
        SampleCellsIn(bwImage, cells, beside, onImage);
        return;
    }
    if (cells.GetCount() < CellCount)
        throw std::invalid_argument("The cell array holds " + std::to_string(cells.GetCount()) +
                                    " cells; the web has " + std::to_string(CellCount));
    const TCellCounts counts = CountCells(bwImage, rule);
    for (int32_t j = 0; j < CellCount; ++j) {
        TCell& cell = cells.GetCell(j);
        cell.SetVector(PolarToVector(CellDirection(j)));
        const double known = double(counts.Other[j] + counts.Sky[j]);
        const double all = known + double(counts.Unknown[j]);
        cell.SetOpenness(known == 0.0 ? 0.0 : double(counts.Sky[j]) / known);
        cell.SetKnown(all == 0.0 ? 0.0 : known / all);
    }
}

void TGrid::SampleCells(const TBitmap& bwImage, TCells& cells, TRowFollower* beside) const {
    SampleCellsIn(bwImage, cells, beside);
}

void TGrid::SampleCells(const TBWImage& bwImage, TCells& cells, TRowFollower* beside) const {
    SampleCellsIn(bwImage, cells, beside);
}

template <class TImage>
void TGrid::SampleCellsIn(const TImage& bwImage, TCells& cells, TRowFollower* beside,
                          const TCellCountsOnImage* onImage) const {
    if (cells.GetCount() < CellCount)
        throw std::invalid_argument("The cell array holds " + std::to_string(cells.GetCount()) +
                                    " cells; the web has " + std::to_string(CellCount));
    const TCellCounts counts = CountCellsOverImage(*this, bwImage, beside, onImage);
    for (int32_t j = 0; j < CellCount; ++j) {
        TCell& cell = cells.GetCell(j);
        cell.SetVector(PolarToVector(CellDirection(j)));
        const double total = double(counts.Other[j] + counts.Sky[j]);
        cell.SetOpenness(total == 0.0 ? 0.0 : double(counts.Sky[j]) / total);
        cell.SetKnown(1.0);
    }
}

} // namespace zv
