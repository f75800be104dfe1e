// SPDX-License-Identifier: MIT
#include "image/BWImage.h"

#include <utility>

namespace zv {

void TBWImage::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Pixels.reset();
        Capacity = 0;
        W = H = 0;
        return;
    }
    const size_t size = size_t(width) * size_t(height);
    if (size > Capacity) {
        // The old block goes before the new one is taken; should that fail
        // (std::bad_alloc), the image is left empty.
        Pixels.reset();
        Capacity = 0;
        W = H = 0;
        // Not value-initialised: every pixel is written by the classification,
        // and pages nobody writes are never faulted in.
        Pixels.reset(new uint8_t[size]);
        Capacity = size;
    }
    W = width;
    H = height;
}

void TBWImage::Swap(TBWImage& other) {
    std::swap(Pixels, other.Pixels);
    std::swap(Capacity, other.Capacity);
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
