// SPDX-License-Identifier: MIT
#include "image/BWImage.h"

#include <utility>

namespace zv {

void TBWImage::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Pixels.Reset();
        W = H = 0;
        return;
    }
    const size_t size = size_t(width) * size_t(height);
    if (size > Pixels.Size()) {
        // The old block goes before the new one is taken; should that fail
        // (std::bad_alloc), the image is left empty.
        Pixels.Reset();
        W = H = 0;
        Pixels = TLargeBlock(size);
    }
    W = width;
    H = height;
}

void TBWImage::Swap(TBWImage& other) {
    std::swap(Pixels, other.Pixels);
    std::swap(W, other.W);
    std::swap(H, other.H);
}

void TBWImage::ExpandInto(TBitmap& target) const {
    target.SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        const uint8_t* from = ScanLine(y);
        uint8_t* to = target.ScanLine(y);
        for (int x = 0; x < W; ++x, to += 3)
            to[0] = to[1] = to[2] = from[x];
    }
}

} // namespace zv
