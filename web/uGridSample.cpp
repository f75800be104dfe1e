#include "web/uCellClassifier.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include "platform/Bitmap.h"
#include "platform/Trunc.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zv {

namespace {

// Visits the rows cy - r .. cy + r of the circle, each as up to three spans of
// offsets from the centre: left of the image, on it, right of it. countSpan
// gets the row offset, the first and last column offsets and the bytes of the
// first pixel (null off the image). Bounds are 64-bit so that cy ± r and
// cx ± h cannot overflow.
template <typename CountSpan>
void ForEachSpan(const TGridLoc& loc, const TBitmap& image, CountSpan countSpan) {
    const int64_t cx = loc.CenterX;
    const int64_t cy = loc.CenterY;
    const int64_t r = loc.Radius;
    const int64_t width = image.Width();
    const int64_t height = image.Height();
    for (int64_t y = cy - r; y <= cy + r; ++y) {
        const int64_t dy = y - cy;
        const int64_t h = Trunc(std::sqrt(double(r * r - dy * dy)));
        const int64_t first = cx - h;
        const int64_t last = cx + h;
        if (y < 0 || y >= height) {
            countSpan(dy, first - cx, last - cx, nullptr);
            continue;
        }
        const uint8_t* row = image.ScanLine(int(y));
        const int64_t onFirst = std::max<int64_t>(first, 0);
        const int64_t onLast = std::min(last, width - 1);
        if (onFirst > onLast) {
            countSpan(dy, first - cx, last - cx, nullptr);
            continue;
        }
        if (first < onFirst)
            countSpan(dy, first - cx, onFirst - 1 - cx, nullptr);
        countSpan(dy, onFirst - cx, onLast - cx, row + onFirst * 3);
        if (onLast < last)
            countSpan(dy, onLast + 1 - cx, last - cx, nullptr);
    }
}

TCellCounts EmptyCounts() {
    return {std::vector<int64_t>(TGrid::kCellCount, 0), std::vector<int64_t>(TGrid::kCellCount, 0)};
}

} // namespace

TCellCounts TGrid::CountCells(const TBitmap& bwImage) const {
    TCellCounts counts = EmptyCounts();
    const TCellClassifier classifier(*this);
    std::vector<int64_t> all(kCellCount, 0);
    ForEachSpan(GetGridLoc(), bwImage,
                [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                    classifier.CountSpan(dy, dxFirst, dxLast, sky, counts.Sky.data(), all.data());
                });
    for (int i = 0; i < kCellCount; ++i)
        counts.Other[i] = all[i] - counts.Sky[i];
    return counts;
}

TCellCounts TGrid::CountCellsDirect(const TBitmap& bwImage) const {
    TCellCounts counts = EmptyCounts();
    ForEachSpan(GetGridLoc(), bwImage,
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

void TGrid::SampleCells(const TBitmap& bwImage, TCells& cells) const {
    if (cells.GetCount() < CellCount)
        throw std::invalid_argument("The cell array holds " + std::to_string(cells.GetCount()) +
                                    " cells; the web has " + std::to_string(CellCount));
    const TCellCounts counts = CountCells(bwImage);
    for (int32_t j = 0; j < CellCount; ++j) {
        TCell& cell = cells.GetCell(j);
        cell.SetVector(PolarToVector(CellDirection(j)));
        const double total = double(counts.Other[j] + counts.Sky[j]);
        cell.SetOpenness(total == 0.0 ? 0.0 : double(counts.Sky[j]) / total);
    }
}

} // namespace zv
