// SPDX-License-Identifier: MIT
#include "testsupport/BitmapCompare.h"

#include <cstring>

namespace zv::test {

bool SameImage(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(a.Width()) * 3) != 0)
            return false;
    return true;
}

} // namespace zv::test
