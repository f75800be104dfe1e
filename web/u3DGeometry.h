// SPDX-License-Identifier: MIT
#pragma once

namespace zv {

// A direction in the sky, degrees. Azimuth: 0 south, 90 east, 180 north,
// 270 (or -90) west. Zenith: 0 straight up, 90 at the horizon.
struct TPolar {
    double Azimuth = 0.0;
    double Zenith = 0.0;
};

// A direction as a vector: X toward south, Y toward east, Z toward the zenith.
struct TVector3D {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Exactly these decimals, not pi/180 and 180/pi: results depend on them.
constexpr double DegToRad = 0.01745329251994;
constexpr double RadToDeg = 57.29577951308;

// Trigonometry in degrees, carried in extended precision and rounded to a
// double only at the end.
double SinDeg(double x);
double CosDeg(double x);
double TanDeg(double x);
// Principal values via two-argument arc tangents; x outside [-1, 1] gives NaN.
double ArcSinDeg(double x);
double ArcCosDeg(double x);

// x brought into [0, 360) / [-180, 180) by whole turns; NaN and infinities give NaN.
double Normalize360(double x);
double Normalize180(double x);

double DotProduct(const TVector3D& a, const TVector3D& b);
TVector3D PolarToVector(const TPolar& p);

} // namespace zv
