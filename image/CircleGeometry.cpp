// SPDX-License-Identifier: MIT
#include "image/CircleGeometry.h"

#include <cmath>

namespace zv {

// Fits circles to points, either exactly through three or by least squares over a marked subset.
// Refine ties the two steps together: it marks the points near the current circle, and
// FitAlgebraic solves for the next circle from those marks. FitAlgebraic works on offsets from the
// mean of the used points, which reduces the problem to two linear equations for the centre, and
// use must hold an entry for every point.
std::optional<TImageCircle> FitAlgebraic(std::span<const TRimPoint> points,
                                         std::span<const bool> use) {
    // Centred on the mean for a well-conditioned system.
    double mx = 0, my = 0;
    int n = 0;
    for (int k = 0; k < int(points.size()); ++k)
        if (use[k]) {
            mx += points[k].X;
            my += points[k].Y;
            ++n;
        }
    if (n < 3)
        return std::nullopt;
    mx /= n;
    my /= n;
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (int k = 0; k < int(points.size()); ++k) {
        if (!use[k])
            continue;
        const double u = points[k].X - mx, v = points[k].Y - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    // Zero when the points lie on a line: (0,0), (1,1), (2,2) give 2 * 2 - 2 * 2.
    const double det = suu * svv - suv * suv;
    if (std::abs(det) < 1e-9)
        return std::nullopt;
    const double a = 0.5 * (suuu + suvv), b = 0.5 * (svvv + svuu);
    const double uc = (a * svv - b * suv) / det;
    const double vc = (b * suu - a * suv) / det;
    TImageCircle circle;
    circle.CenterX = uc + mx;
    circle.CenterY = vc + my;
    // The offsets sum to zero, so this is the root of the mean squared distance from the centre.
    circle.Radius = std::sqrt(uc * uc + vc * vc + (suu + svv) / n);
    return circle;
}

std::optional<TImageCircle> ThroughThree(const TRimPoint& a, const TRimPoint& b,
                                         const TRimPoint& c) {
    const double bx = b.X - a.X, by = b.Y - a.Y, cx = c.X - a.X, cy = c.Y - a.Y;
    // Twice the cross product of the two sides from a, zero on a line. For (0,0), (2,0), (0,2) it
    // is 8, and the centre comes out at (1,1).
    const double d = 2 * (bx * cy - by * cx);
    if (std::abs(d) < 1e-9)
        return std::nullopt;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    return TImageCircle{a.X + ux, a.Y + uy, std::hypot(ux, uy)};
}

std::optional<TImageCircle> Refine(std::span<const TRimPoint> points, double near,
                                   const TImageCircle& start, std::span<bool> use) {
    std::optional<TImageCircle> circle = start;
    for (int round = 0; round < 3 && circle; ++round) {
        // Every mark is set anew, so a point dropped in one round can return in the next.
        for (size_t k = 0; k < points.size(); ++k)
            use[k] = std::abs(Residual(points[k], *circle)) <= near;
        circle = FitAlgebraic(points, use);
    }
    return circle;
}

} // namespace zv
