// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zv {

// A colour as the desktop library encodes it: 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t RedOf(TColor c) {
    return uint8_t(c & 0xFF);
}
constexpr uint8_t GreenOf(TColor c) {
    return uint8_t((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(TColor c) {
    return uint8_t((c >> 16) & 0xFF);
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clRed = RGBColor(255, 0, 0);
// What reading a pixel outside the bitmap gives.
constexpr TColor clInvalid = 0xFFFFFFFFu;

} // namespace zv
