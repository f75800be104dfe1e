// SPDX-License-Identifier: MIT
#include "platform/Bitmap.h"

#include <cstring>
#include <new>

namespace zv {

// Keeps the pixels in a QImage that a canvas, bound to this object for life, may have an open
// QPainter on. Methods that replace, exchange or hand out the pixels flush the canvas first, which
// ends that painter. Pixels can therefore move between bitmaps while each canvas stays with its
// owner.
TBitmap::TBitmap() : CanvasPtr(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height() && !Data.isNull())
        return;
    CanvasPtr->Flush();
    if (width <= 0 || height <= 0) {
        Data = QImage();
        return;
    }
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        throw std::bad_alloc();
    // Moved in only once allocated, so a bad_alloc leaves the old pixels intact.
    Data = std::move(image);
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    source.CanvasPtr->Flush();
    SetSize(source.Width(), source.Height());
    if (Data.isNull())
        return;
    // Needed because SetSize returns before its own flush when the size already matches.
    CanvasPtr->Flush();
    const qsizetype bytes = Data.sizeInBytes();
    // Heights match here, so equal totals mean equal row strides and one block copy suffices.
    if (bytes == source.Data.sizeInBytes()) {
        std::memcpy(Data.bits(), source.Data.constBits(), size_t(bytes));
        return;
    }
    const size_t rowBytes = size_t(Width()) * 3;
    for (int y = 0; y < Height(); ++y)
        std::memcpy(Data.scanLine(y), source.Data.constScanLine(y), rowBytes);
}

void TBitmap::Swap(TBitmap& other) {
    if (&other == this)
        return;
    CanvasPtr->Flush();
    other.CanvasPtr->Flush();
    Data.swap(other.Data);
}

// Width 5 takes 15 bytes, padded to (15 + 3) / 4 * 4 = 16, so 5 x 2 gives 32.
int64_t TBitmap::BytesFor(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    // QImage pads each row to a multiple of four bytes.
    return (width * 3 + 3) / 4 * 4 * height;
}

// The pointer goes stale once SetSize changes the size.
uint8_t* TBitmap::ScanLine(int y) {
    CanvasPtr->Flush();
    return Data.scanLine(y);
}

const uint8_t* TBitmap::ScanLine(int y) const {
    CanvasPtr->Flush();
    return Data.constScanLine(y);
}

const QImage& TBitmap::Image() const {
    CanvasPtr->Flush();
    return Data;
}

} // namespace zv
