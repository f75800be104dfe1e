// SPDX-License-Identifier: MIT
#include "web/u3DGeometry.h"

#include <cmath>
#include <limits>

namespace zv {

namespace {

constexpr long double kDegToRad = DegToRad;
constexpr long double kRadToDeg = RadToDeg;

// Beyond this magnitude stepping by whole turns would take too many passes
// (and for very large values x - 360 == x). A remainder by 360 is exact, as is
// every step, so the result is the same as stepping all the way.
constexpr double kSteppingLimit = 360.0 * 1024.0;

double Reduce(double x) {
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(x) > kSteppingLimit)
        return std::fmod(x, 360.0);
    return x;
}

} // namespace

double SinDeg(double x) {
    return double(sinl((long double)x * kDegToRad));
}

double CosDeg(double x) {
    return double(cosl((long double)x * kDegToRad));
}

double TanDeg(double x) {
    return double(tanl((long double)x * kDegToRad));
}

double ArcSinDeg(double x) {
    if (!(x >= -1.0 && x <= 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    const long double lx = x;
    return double(atan2l(lx, sqrtl((1.0L + lx) * (1.0L - lx))) * kRadToDeg);
}

double ArcCosDeg(double x) {
    if (!(x >= -1.0 && x <= 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    const long double lx = x;
    return double(atan2l(sqrtl((1.0L + lx) * (1.0L - lx)), lx) * kRadToDeg);
}

double Normalize360(double x) {
    x = Reduce(x);
    while (x >= 360.0)
        x -= 360.0;
    while (x < 0.0)
        x += 360.0;
    return x;
}

double Normalize180(double x) {
    x = Reduce(x);
    while (x >= 180.0)
        x -= 360.0;
    while (x < -180.0)
        x += 360.0;
    return x;
}

double DotProduct(const TVector3D& a, const TVector3D& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

TVector3D PolarToVector(const TPolar& p) {
    const double sinZenith = SinDeg(p.Zenith);
    return {CosDeg(p.Azimuth) * sinZenith, SinDeg(p.Azimuth) * sinZenith, CosDeg(p.Zenith)};
}

} // namespace zv
