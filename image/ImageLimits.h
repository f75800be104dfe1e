// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// Largest decoded picture accepted: 3 bytes per pixel must stay within 2 GiB.
inline constexpr int64_t MaxDecodedBytes = int64_t(1) << 31;

// Throws EImageError naming fileName and the size when a width x height
// picture of 24-bit pixels would exceed MaxDecodedBytes. Checked before
// anything of that size is allocated.
void CheckDecodedSize(int64_t width, int64_t height, const std::string& fileName);

// Full-size bitmaps a photograph holds at its reduction: the colour image,
// the spare it is decoded into, the black/white image and the working copy.
inline constexpr int64_t PhotographBitmaps = 4;

// Bytes a photograph holds with a reduced image of width x height (each at
// most 2^32) and pictureBytes for the picture as read and its decoding.
int64_t PhotographBytes(int64_t width, int64_t height, int64_t pictureBytes);

} // namespace zv
