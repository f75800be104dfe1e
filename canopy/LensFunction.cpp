// SPDX-License-Identifier: MIT
#include "canopy/LensFunction.h"

#include "canopy/CanopyError.h"
#include "platform/Format.h"
#include "web/uGrid.h"
#include "web/uGridLoc.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace zv {

namespace {

struct TNamedLens {
    const char* Name;
    TLensVariable Variable;
    std::vector<double> Coefficients;
};

// Published fits: the first two in the relative convention (Pekin and
// Macfarlane 2009), the others in radians.
const std::vector<TNamedLens>& NamedLenses() {
    static const std::vector<TNamedLens> lenses = {
        {"FC-E8", TLensVariable::Relative, {1.06, 0.00498, -0.0639}},
        {"Nikkor-10.5", TLensVariable::Relative, {1.13, 0.00798, -0.138}},
        {"FC-E9", TLensVariable::Radians, {0.6427, 0.0346, -0.024491}},
        {"Sigma-8", TLensVariable::Radians, {0.75276, -0.073937}},
        {"Nikkor-8", TLensVariable::Radians, {0.9192, -0.1792, -0.000443}},
        {"Nikkor-OP-10", TLensVariable::Radians, {1.0168, -0.0573, -0.1176}},
        {"Soligor", TLensVariable::Radians, {0.677923, -0.029481, -0.022084, 0.041495, -0.016644}},
        {"Raynox-CF185", TLensVariable::Radians, {0.5982, 0.024459}},
    };
    return lenses;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

// Steps of the monotonicity check: the derivative is a polynomial of degree
// four at most, whose sign cannot change twice within a step this small for
// any calibration of a real lens.
constexpr int kMonotoneSteps = 90000;

} // namespace

TLensFunction TLensFunction::Polynomial(TLensVariable variable, std::vector<double> coefficients) {
    if (coefficients.empty() || coefficients.size() > 5)
        throw ECanopyError("a lens polynomial has one to five coefficients, not " +
                           std::to_string(coefficients.size()));
    for (double c : coefficients)
        if (!std::isfinite(c))
            throw ECanopyError("a lens polynomial coefficient is not a finite number");
    TLensFunction lens;
    lens.Var = variable;
    lens.Coefficients = std::move(coefficients);
    return lens;
}

TLensFunction TLensFunction::Named(const std::string& name) {
    for (const TNamedLens& lens : NamedLenses())
        if (SameIgnoringCase(name, lens.Name))
            return Polynomial(lens.Variable, lens.Coefficients);
    std::string known;
    for (const std::string& n : Names())
        known += (known.empty() ? "" : ", ") + n;
    throw ECanopyError("unknown lens '" + name + "'; known lenses: " + known);
}

std::vector<std::string> TLensFunction::Names() {
    std::vector<std::string> names;
    for (const TNamedLens& lens : NamedLenses())
        names.push_back(lens.Name);
    return names;
}

long double TLensFunction::RelativeRadius(long double zenith) const {
    const long double u = Var == TLensVariable::Relative
                              ? zenith / 90.0L
                              : zenith * (long double)std::numbers::pi / 180.0L;
    long double sum = 0.0L;
    for (size_t i = Coefficients.size(); i-- > 0;)
        sum = (sum + Coefficients[i]) * u;
    return sum;
}

void TLensFunction::CheckIncreasing(double maxZenith) const {
    if (IsWebProjection())
        return;
    long double previous = RelativeRadius(0.0L);
    for (int i = 1; i <= kMonotoneSteps; ++i) {
        const long double zenith = (long double)maxZenith * i / kMonotoneSteps;
        const long double value = RelativeRadius(zenith);
        if (!(value > previous))
            throw ECanopyError("the lens polynomial does not increase from 0 to " +
                               FormatFixed(maxZenith, 2, '.') + " degrees (it stops near " +
                               FormatFixed(double(zenith), 1, '.') +
                               "); use rings that end before that");
        previous = value;
    }
}

double TLensFunction::ZenithOfDistance(const TGrid& grid, double d, double limitZenith) const {
    if (IsWebProjection())
        return grid.ZenithOfDistance(d);
    if (d == 0.0)
        return 0.0;
    const double rho = d / double(grid.GetGridLoc().Radius);
    if (!(rho <= RelativeRadius(limitZenith)))
        return std::numeric_limits<double>::infinity();
    // Bisection in extended precision: the bracket ends far narrower than
    // half a unit of the double it rounds to.
    long double lo = 0.0L;
    long double hi = limitZenith;
    for (int i = 0; i < 80 && hi - lo > 0.0L; ++i) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi)
            break;
        (RelativeRadius(mid) < rho ? lo : hi) = mid;
    }
    return double(lo + (hi - lo) / 2);
}

} // namespace zv
