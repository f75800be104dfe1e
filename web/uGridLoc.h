// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zv {

// The web's location in reduced-image pixels and its north bearing, degrees.
struct TGridLoc {
    int32_t CenterX = 300;
    int32_t CenterY = 300;
    int32_t Radius = 200;
    double North = 45.0;
};

// Where the web's read-out (centre, radius, north) starts in the image,
// unless a window scrolling the image moves it into view.
inline constexpr int kMarkTextLeft = 10;
inline constexpr int kMarkTextTop = 10;

} // namespace zv
