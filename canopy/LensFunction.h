// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv {

class TGrid;

// The variable of a calibrated lens polynomial: u = zenith / 90 degrees
// (relative), or the zenith in radians, zenith * pi / 180.
enum class TLensVariable { Relative, Radians };

// How a pixel's distance from the web's centre becomes a zenith angle for the
// canopy analysis: the web's own projection, or a calibrated lens polynomial
// r / R = c1 u + c2 u^2 + ... (up to five terms, every term times R, the
// web's radius).
class TLensFunction {
public:
    // The web's projection.
    TLensFunction() = default;
    // One to five coefficients c1, c2, ...; throws ECanopyError otherwise.
    static TLensFunction Polynomial(TLensVariable variable, std::vector<double> coefficients);
    // A published calibration by name, in any letter case: FC-E8,
    // Nikkor-10.5, FC-E9, Sigma-8, Nikkor-8, Nikkor-OP-10, Soligor,
    // Raynox-CF185. Throws ECanopyError listing the names otherwise.
    static TLensFunction Named(const std::string& name);
    static std::vector<std::string> Names();

    bool IsWebProjection() const { return Coefficients.empty(); }
    TLensVariable Variable() const { return Var; }
    const std::vector<double>& GetCoefficients() const { return Coefficients; }

    // r / R at a zenith (degrees), in extended precision; polynomial only.
    long double RelativeRadius(long double zenith) const;
    // Throws ECanopyError unless the polynomial increases over 0..maxZenith,
    // so that its inverse is a function there.
    void CheckIncreasing(double maxZenith) const;

    // The zenith (degrees) of a pixel at distance d from the centre of grid,
    // d as the web computes it. The web's projection gives the web's own
    // zenith; a polynomial gives its exact inverse at rho = d / R, rounded to
    // the nearest double, or +infinity when rho lies beyond its value at
    // limitZenith (no ring reaches there).
    double ZenithOfDistance(const TGrid& grid, double d, double limitZenith) const;

private:
    TLensVariable Var = TLensVariable::Relative;
    std::vector<double> Coefficients; // empty: the web's projection
};

} // namespace zv
