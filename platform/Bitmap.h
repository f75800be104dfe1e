// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <cstdint>
#include <memory>

namespace zv {

// A 24-bit bitmap: each row holds its pixels as blue, green, red bytes, rows
// run from the top and may be padded at their end. Backed by a QImage so that
// the canvas can draw on it with QPainter.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    int Width() const { return Data.width(); }
    int Height() const { return Data.height(); }
    bool Empty() const { return Data.isNull() || Width() == 0 || Height() == 0; }
    // Bytes from one row to the next.
    int BytesPerLine() const { return int(Data.bytesPerLine()); }

    // Resizes to width x height; the content is undefined afterwards. A size of
    // 0 in either direction gives an empty bitmap.
    void SetSize(int width, int height);
    // Makes this bitmap a copy of source (size and pixels).
    void Assign(const TBitmap& source);
    // Exchanges size and pixels with other; both objects stay where they are,
    // so references to either keep seeing the bitmap under that name.
    void Swap(TBitmap& other);
    // Bytes of pixel memory a width x height bitmap holds, rows padded.
    static int64_t BytesFor(int64_t width, int64_t height);

    // Direct access to row y (0 = top). The caller keeps y within the height.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;

    TCanvas& Canvas() { return *CanvasPtr; }
    // For reading pixels only.
    const TCanvas& Canvas() const { return *CanvasPtr; }

    // The underlying image, for putting the bitmap on the screen or into a
    // file; finishes any drawing in progress first.
    const QImage& Image() const;

private:
    friend class TCanvas;
    QImage Data;
    std::unique_ptr<TCanvas> CanvasPtr;
};

} // namespace zv
