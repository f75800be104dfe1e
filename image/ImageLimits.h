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

} // namespace zv
