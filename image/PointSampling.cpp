// SPDX-License-Identifier: MIT
#include "image/PointSampling.h"

namespace zv {

// For 5 source pixels reduced to 2, the columns take pixels 0 and 2, giving offsets 0 and 6. A
// width of zero or less empties the table.
void SampleOffsets(int targetWidth, int sourceWidth, std::vector<int64_t>& offsets) {
    offsets.resize(size_t(targetWidth > 0 ? targetWidth : 0));
    for (int x = 0; x < targetWidth; ++x)
        offsets[size_t(x)] = int64_t(SampleIndex(x, targetWidth, sourceWidth)) * 3;
}

// The length of offsets sets the row's width, so target needs 3 bytes per entry.
void SampleRow(const uint8_t* source, const std::vector<int64_t>& offsets, uint8_t* target) {
    for (const int64_t offset : offsets) {
        const uint8_t* pixel = source + offset;
        target[0] = pixel[0];
        target[1] = pixel[1];
        target[2] = pixel[2];
        target += 3;
    }
}

} // namespace zv
