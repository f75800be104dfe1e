// SPDX-License-Identifier: MIT
#pragma once

#include "image/ImageCircle.h"

#include <cmath>
#include <optional>
#include <span>

// Circles through points found on an image: the pieces that the fits for a
// clear rim and for a partly hidden one share.
namespace zv {

struct TRimPoint {
    double X = 0.0;
    double Y = 0.0;
};

// How far p lies outside circle (negative: inside).
inline double Residual(const TRimPoint& p, const TImageCircle& circle) {
    return std::hypot(p.X - circle.CenterX, p.Y - circle.CenterY) - circle.Radius;
}

// The circle through a, b and c; none when they lie on a line.
std::optional<TImageCircle> ThroughThree(const TRimPoint& a, const TRimPoint& b,
                                         const TRimPoint& c);

// The circle through the points whose use is set, in the algebraic
// least-squares sense: x² + y² + D x + E y + F = 0 solved by its normal
// equations. None when fewer than three points are used or they lie on a
// line.
std::optional<TImageCircle> FitAlgebraic(std::span<const TRimPoint> points,
                                         std::span<const bool> use);

// Least squares over the points within near of the circle, three rounds, the
// first from start and each later one from the last one's circle; use (one
// per point) tells which points the last round fitted. None when a round
// has no circle.
std::optional<TImageCircle> Refine(std::span<const TRimPoint> points, double near,
                                   const TImageCircle& start, std::span<bool> use);

} // namespace zv
