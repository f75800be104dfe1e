// SPDX-License-Identifier: MIT
#include "platform/Bitmap.h"

#include "platform/LargeBlock.h"

#include <cstring>
#include <memory>
#include <new>

namespace zv {

namespace {

void FreeBlock(void* block) {
    delete static_cast<TLargeBlock*>(block);
}

// A width x height image; a large one (a photograph's colour image) on a
// TLargeBlock, so that it is faulted in by huge pages where there are any.
// Throws std::bad_alloc, or gives a null image, when the memory cannot be had.
QImage NewImage(int width, int height) {
    const int64_t bytes = TBitmap::BytesFor(width, height);
    if (bytes < int64_t(kLargeBlockGrain))
        return QImage(width, height, QImage::Format_BGR888);
    auto block = std::make_unique<TLargeBlock>(size_t(bytes));
    QImage image(block->Data(), width, height, bytes / height, QImage::Format_BGR888, FreeBlock,
                 block.get());
    if (!image.isNull())
        block.release(); // the image frees it once its last copy is gone
    return image;
}

} // namespace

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
    QImage image = NewImage(width, height);
    if (image.isNull())
        throw std::bad_alloc();
    Data = std::move(image);
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    source.CanvasPtr->Flush();
    SetSize(source.Width(), source.Height());
    if (Data.isNull())
        return;
    CanvasPtr->Flush();
    const qsizetype bytes = Data.sizeInBytes();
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

int64_t TBitmap::BytesFor(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    // QImage pads each row to a multiple of four bytes.
    return (width * 3 + 3) / 4 * 4 * height;
}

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
