// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Compresses bitmap as a baseline colour JPEG of the given quality (1..100,
// clamped). Throws EImageError for an empty bitmap or a compressor failure.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

// EncodeJpeg written to path; throws EImageError or EInOutError naming path.
void SaveJpeg(const TBitmap& bitmap, const std::string& path, int quality);

} // namespace zv
