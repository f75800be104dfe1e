// SPDX-License-Identifier: MIT
#pragma once

#include "image/CircleGeometry.h"

#include <array>
#include <optional>

namespace zv {

// Where dark canopy meets the horizon it hides the rim: light reaches the
// rim only in the directions where sky or lit leaves stand there. Per sector
// of the turn the outermost rim point stands for the sector; a sector whose
// point lies inside the circle is hidden and proves nothing, one whose point
// lies beyond it speaks against the circle.
constexpr int kEnvelopeSectors = 48;

struct TRimEnvelope {
    std::array<TRimPoint, kEnvelopeSectors> Points;
    std::array<int, kEnvelopeSectors> Sector; // ascending
    int Count = 0;
};

// The envelope of the rim points found along rays from one origin, ray i
// pointing at i/rays of a turn; ray[k] and along[k] belong to points[k].
void FindRimEnvelope(std::span<const TRimPoint> points, std::span<const double> along,
                     std::span<const int> ray, int rays, TRimEnvelope& envelope);

// The circle that many sectors' points lie on and almost none lie beyond,
// with no long run of hidden sectors; none when there is none with a radius
// from minRadius to maxRadius. Allocates nothing.
std::optional<TImageCircle> FitRimEnvelope(const TRimEnvelope& envelope, double minRadius,
                                           double maxRadius);

} // namespace zv
