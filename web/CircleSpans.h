// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"
#include "platform/Bitmap.h"
#include "platform/Trunc.h"
#include "web/uGridLoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {

// Half the width of the web's circle at row offset dy (|dy| <= r): the row
// holds the offsets -h .. h, so that dx² + dy² <= r² exactly.
inline int64_t CircleHalfWidth(int64_t r, int64_t dy) {
    return Trunc(std::sqrt(double(r * r - dy * dy)));
}

// Which parts of the circle's rows ForEachSpan visits.
enum class TCircleSpans {
    All,      // every pixel of the circle, on the image or not
    OnImage,  // only those on the image; rows off it cost nothing
    OffImage, // only those off the image
};

// A picture of samples (image/SampleRows.h) as rows for ForEachSpan: each
// row's samples, Format.Channels of them per pixel.
struct TSampleRowsView {
    const TSampleImage& Samples;
    int Width() const { return Samples.Format.Width; }
    int Height() const { return Samples.Format.Height; }
    int PixelWidth() const { return Samples.Format.Channels; }
    const uint16_t* ScanLine(int y) const { return Samples.Row(y); }
};

// Values per pixel of an image for ForEachSpan: its PixelWidth, else three
// bytes (blue, green, red).
template <typename TImage> int64_t PixelWidthOf(const TImage& image) {
    if constexpr (requires { image.PixelWidth(); })
        return image.PixelWidth();
    else
        return 3;
}

// Visits the rows cy - r .. cy + r of the web's circle (the pixels that its
// sampling visits) that lie in rows yFrom .. yTo, each as up to three spans
// of offsets from the centre: left of the image, on it, right of it. visit
// gets the row offset dy, the first and last column offsets and the values
// of the first pixel (null off the image). The image is a TBitmap or
// anything with its Width, Height and ScanLine (and PixelWidth, if not three
// bytes) or SpanBytes. Bounds are 64-bit so that cy ± r and cx ± h cannot
// overflow.
template <typename TImage, typename Visit>
void ForEachSpanInRows(const TGridLoc& loc, const TImage& image, TCircleSpans which, int64_t yFrom,
                       int64_t yTo, Visit visit) {
    const int64_t cx = loc.CenterX;
    const int64_t cy = loc.CenterY;
    const int64_t r = loc.Radius;
    const int64_t width = image.Width();
    const int64_t height = image.Height();
    const int64_t pixelWidth = PixelWidthOf(image);
    const bool on = which != TCircleSpans::OffImage;
    const bool off = which != TCircleSpans::OnImage;
    int64_t yFirst = std::max(cy - r, yFrom);
    int64_t yLast = std::min(cy + r, yTo);
    if (!off) {
        yFirst = std::max<int64_t>(yFirst, 0);
        yLast = std::min(yLast, height - 1);
    }
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t dy = y - cy;
        const int64_t h = CircleHalfWidth(r, dy);
        const int64_t first = cx - h;
        const int64_t last = cx + h;
        const int64_t onFirst = std::max<int64_t>(first, 0);
        const int64_t onLast = std::min(last, width - 1);
        if (y < 0 || y >= height || onFirst > onLast) {
            if (off)
                visit(dy, first - cx, last - cx, nullptr);
            continue;
        }
        if (off && first < onFirst)
            visit(dy, first - cx, onFirst - 1 - cx, nullptr);
        if (on) {
            // An image whose rows are not one value per byte (TBWImage)
            // gives the span's bytes itself.
            if constexpr (requires { image.SpanBytes(int(y), onFirst, onLast); })
                visit(dy, onFirst - cx, onLast - cx, image.SpanBytes(int(y), onFirst, onLast));
            else
                visit(dy, onFirst - cx, onLast - cx, image.ScanLine(int(y)) + onFirst * pixelWidth);
        }
        if (off && onLast < last)
            visit(dy, onLast + 1 - cx, last - cx, nullptr);
    }
}

// The same for every row of the circle.
template <typename TImage, typename Visit>
void ForEachSpan(const TGridLoc& loc, const TImage& image, TCircleSpans which, Visit visit) {
    ForEachSpanInRows(loc, image, which, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max(), visit);
}

} // namespace zv
