// SPDX-License-Identifier: MIT
#include "canopy/LensFunction.h"

#include "canopy/CanopyError.h"
#include "platform/Format.h"
#include "web/uGrid.h"
#include "web/uGridLoc.h"

#include <algorithm>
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

// A polynomial by its coefficients of u^0, u^1, ...
using TPolynomial = std::vector<long double>;

long double Evaluate(const TPolynomial& p, long double u) {
    long double sum = 0.0L;
    for (size_t i = p.size(); i-- > 0;)
        sum = sum * u + p[i];
    return sum;
}

TPolynomial Derivative(const TPolynomial& p) {
    TPolynomial d;
    for (size_t i = 1; i < p.size(); ++i)
        d.push_back(p[i] * (long double)i);
    return d;
}

// Whether p(u) < 0 by more than its rounding: where a slope only touches
// zero, its value there may come out a few units of the last place below.
bool FallsBeyondRounding(const TPolynomial& p, long double u) {
    long double magnitude = 0.0L;
    long double power = 1.0L;
    for (long double c : p) {
        magnitude += std::fabs(c * power);
        power *= u;
    }
    return Evaluate(p, u) < -64 * std::numeric_limits<long double>::epsilon() * magnitude;
}

// The real roots of p strictly between a and b, ascending. Between
// neighbouring roots of its derivative p is monotone, so each such piece
// holds at most one root, which bisection finds to the last bit; a root
// where p only touches zero is a root of the derivative too.
std::vector<long double> RootsBetween(const TPolynomial& p, long double a, long double b) {
    std::vector<long double> bounds{a};
    if (p.size() > 2) {
        const std::vector<long double> turns = RootsBetween(Derivative(p), a, b);
        bounds.insert(bounds.end(), turns.begin(), turns.end());
    }
    bounds.push_back(b);
    std::vector<long double> roots;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        long double lo = bounds[i];
        long double hi = bounds[i + 1];
        const long double pLo = Evaluate(p, lo);
        const long double pHi = Evaluate(p, hi);
        if (pLo == 0.0L) {
            if (i > 0)
                roots.push_back(lo);
            continue;
        }
        if (pHi == 0.0L || (pLo < 0.0L) == (pHi < 0.0L))
            continue;
        for (;;) {
            const long double mid = lo + (hi - lo) / 2;
            if (mid == lo || mid == hi)
                break;
            ((Evaluate(p, mid) < 0.0L) == (pLo < 0.0L) ? lo : hi) = mid;
        }
        roots.push_back(hi);
    }
    return roots;
}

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
    // The polynomial increases exactly where its derivative is positive:
    // between the derivative's roots the sign cannot change, so one point
    // of each piece tells it, however narrow the piece.
    const long double toU =
        Var == TLensVariable::Relative ? 1.0L / 90.0L : (long double)std::numbers::pi / 180.0L;
    TPolynomial p{0.0L};
    p.insert(p.end(), Coefficients.begin(), Coefficients.end());
    const TPolynomial slope = Derivative(p);
    const long double end = (long double)maxZenith * toU;
    std::vector<long double> bounds{0.0L};
    const std::vector<long double> roots = RootsBetween(slope, 0.0L, end);
    bounds.insert(bounds.end(), roots.begin(), roots.end());
    bounds.push_back(end);
    const bool constant =
        std::all_of(Coefficients.begin(), Coefficients.end(), [](double c) { return c == 0.0; });
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (!constant && !FallsBeyondRounding(slope, bounds[i] + (bounds[i + 1] - bounds[i]) / 2))
            continue;
        throw ECanopyError("the lens polynomial does not increase from 0 to " +
                           FormatFixed(maxZenith, 2, '.') + " degrees (it stops near " +
                           FormatFixed(double(bounds[i] / toU), 1, '.') +
                           "); use rings that end before that");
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
