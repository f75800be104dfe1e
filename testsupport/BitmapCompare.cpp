// SPDX-License-Identifier: MIT
#include "testsupport/BitmapCompare.h"

#include <cstring>

namespace zv::test {

// Compares images exactly for tests, in three overloads that reject differing sizes before reading
// pixels. Images of one kind are compared row by row as bytes, and a mixed pair pixel by pixel.
// Here only Width * 3 bytes of each row count, so anything after them is ignored.
bool SameImage(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(a.Width()) * 3) != 0)
            return false;
    return true;
}

bool SameImage(const TBWImage& a, const TBWImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Bits(y), b.Bits(y), a.BytesPerLine()) != 0) // padding is always 0
            return false;
    return true;
}

// The formats differ, so each of the three bytes is checked against the open or closed state of
// its pixel.
bool SameImage(const TBWImage& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int c = 0; c < 3; ++c)
                if (b.ScanLine(y)[x * 3 + c] != (a.IsOpen(x, y) ? 255 : 0))
                    return false;
    return true;
}

} // namespace zv::test
