// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

namespace zv::test {

// True when both have the same size and every pixel is equal.
bool SameImage(const TBitmap& a, const TBitmap& b);

} // namespace zv::test
