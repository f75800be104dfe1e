// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// Point sampling for the reduced image: target index i of targetSize takes
// source index (i * sourceSize) / targetSize (integer division), the first
// source pixel of the span that falls into it. Equal sizes give the identity.
inline int SampleIndex(int64_t i, int64_t targetSize, int64_t sourceSize) {
    return int((i * sourceSize) / targetSize);
}

// Fills offsets with SampleIndex for every target column, as byte offsets
// (3 bytes per pixel) into a source row; its memory is reused.
void SampleOffsets(int targetWidth, int sourceWidth, std::vector<int64_t>& offsets);

// Fills one target row of 24-bit pixels from a source row.
void SampleRow(const uint8_t* source, const std::vector<int64_t>& offsets, uint8_t* target);

} // namespace zv
