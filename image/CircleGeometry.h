// SPDX-License-Identifier: MIT
#pragma once

#include "image/ImageCircle.h"

#include <cmath>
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

// The circle through a, b and c; false when they lie on a line.
bool ThroughThree(const TRimPoint& a, const TRimPoint& b, const TRimPoint& c, TImageCircle& circle);

// The circle through the points whose use is set, in the algebraic
// least-squares sense: x² + y² + D x + E y + F = 0 solved by its normal
// equations. False when fewer than three points are used or they lie on a
// line.
bool FitAlgebraic(std::span<const TRimPoint> points, std::span<const bool> use,
                  TImageCircle& circle);

// Least squares over the points within near of circle, three rounds, each
// round from the last one's circle; use (one per point) tells which points
// the last round fitted.
bool Refine(std::span<const TRimPoint> points, double near, TImageCircle& circle,
            std::span<bool> use);

} // namespace zv
