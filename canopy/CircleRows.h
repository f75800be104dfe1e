// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"
#include "platform/Bitmap.h"
#include "platform/Trunc.h"
#include "web/uGridLoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv {

// Visits the pixels that the web's sampling visits (integer offsets within
// its radius, row half-widths as the sampling computes them) and that lie on
// the image, row by row: visitRow gets the row offset dy, the first and last
// column offsets and the bytes of the first pixel. Rows and columns off the
// image cost nothing.
template <typename VisitRow>
void ForEachCircleRowOnImage(const TGridLoc& loc, const TBitmap& image, VisitRow visitRow) {
    const int64_t cx = loc.CenterX;
    const int64_t cy = loc.CenterY;
    const int64_t r = loc.Radius;
    const int64_t yFirst = std::max<int64_t>(cy - r, 0);
    const int64_t yLast = std::min<int64_t>(cy + r, int64_t(image.Height()) - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t dy = y - cy;
        const int64_t h = Trunc(std::sqrt(double(r * r - dy * dy)));
        const int64_t first = std::max<int64_t>(cx - h, 0);
        const int64_t last = std::min<int64_t>(cx + h, int64_t(image.Width()) - 1);
        if (first <= last)
            visitRow(dy, first - cx, last - cx, image.ScanLine(int(y)) + first * 3);
    }
}

// The same pixels on a picture of samples (image/SampleRows.h): visitRow gets
// the samples of the first pixel, Format.Channels of them per pixel.
template <typename VisitRow>
void ForEachCircleRowOnSamples(const TGridLoc& loc, const TSampleImage& samples,
                               VisitRow visitRow) {
    const int64_t cx = loc.CenterX;
    const int64_t cy = loc.CenterY;
    const int64_t r = loc.Radius;
    const int64_t channels = samples.Format.Channels;
    const int64_t yFirst = std::max<int64_t>(cy - r, 0);
    const int64_t yLast = std::min<int64_t>(cy + r, int64_t(samples.Format.Height) - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t dy = y - cy;
        const int64_t h = Trunc(std::sqrt(double(r * r - dy * dy)));
        const int64_t first = std::max<int64_t>(cx - h, 0);
        const int64_t last = std::min<int64_t>(cx + h, int64_t(samples.Format.Width) - 1);
        if (first <= last)
            visitRow(dy, first - cx, last - cx, samples.Row(int(y)) + first * channels);
    }
}

} // namespace zv
