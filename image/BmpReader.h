// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Decodes the content of a BMP file into target at full size: 1, 4 and 8
// bits per pixel with a palette, 16 and 32 bits (plain or with bit-field
// masks) and 24 bits, stored bottom-up or top-down, and 8 and 4 bits
// compressed by RLE8 and RLE4. Anything else, and a short or inconsistent
// file, throws EImageError naming fileName before target is touched.
void DecodeBmp(const std::vector<uint8_t>& data, const std::string& fileName, TBitmap& target);

} // namespace zv
