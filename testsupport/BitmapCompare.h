// SPDX-License-Identifier: MIT
#pragma once

#include "image/BWImage.h"
#include "platform/Bitmap.h"

namespace zv::test {

// True when both have the same size and every pixel is equal.
bool SameImage(const TBitmap& a, const TBitmap& b);
bool SameImage(const TBWImage& a, const TBWImage& b);
// True when b is a in 24 bits: the same size, each pixel three bytes of 255
// (sky) or 0.
bool SameImage(const TBWImage& a, const TBitmap& b);

} // namespace zv::test
