// SPDX-License-Identifier: MIT
#include "canopy/LensFunction.h"
#include "canopy/CanopyError.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace zv {
namespace {

// Round-trips zenith angles through the lens functions: forward to a distance given as a fraction
// of the radius, then back to degrees through a grid. Further tests pin down the units of the
// polynomial's variable, the cut-off at a zenith limit and the agreement of a default lens with
// the grid. The parameterised suite feeds hand-built polynomials to CheckIncreasing, since a
// distance has a single zenith only while the radius grows with the angle.
TGrid GridOfRadius(int radius) {
    TGrid grid;
    grid.SetGridLoc({0, 0, radius, 0.0});
    return grid;
}

// The inverse of r/R at zenith z, for a pixel at that distance (rounded inward).
double Inverse(const TLensFunction& lens, double zenith, double limit = 90.0) {
    // With radius 1 a pixel distance and a relative radius are the same number.
    const TGrid grid = GridOfRadius(1);
    double rho = double(lens.RelativeRadius(zenith));
    // The conversion to double can round up. At the limit even one step up would lie beyond the
    // outermost bound, where the inverse is infinite.
    if (rho > lens.RelativeRadius(zenith))
        rho = std::nextafter(rho, 0.0);
    return lens.ZenithOfDistance(grid, rho, limit);
}

TEST(LensFunction, InverseAtZeroNinetyAndBetween) {
    for (const std::string& name : TLensFunction::Names()) {
        const TLensFunction lens = TLensFunction::Named(name);
        // This lens's polynomial stops rising before 89 degrees, so its round trip ends at 88.
        const double limit = name == "Nikkor-OP-10" ? 88.0 : 90.0;
        EXPECT_EQ(Inverse(lens, 0.0, limit), 0.0) << name;
        EXPECT_NEAR(Inverse(lens, limit, limit), limit, 1e-9) << name;
        for (double z : {1.0, 13.0, 37.5, 60.0, 75.0})
            EXPECT_NEAR(Inverse(lens, z, limit), z, 1e-9) << name << " " << z;
    }
}

TEST(LensFunction, ConventionsScaleTheVariable) {
    const TLensFunction rel = TLensFunction::Polynomial(TLensVariable::Relative, {1.0});
    const TLensFunction rad = TLensFunction::Polynomial(TLensVariable::Radians, {1.0});
    // Relative divides by 90 degrees, so 45 gives 0.5; Radians takes the angle itself, so 90 gives
    // 1.5708.
    EXPECT_DOUBLE_EQ(double(rel.RelativeRadius(45.0)), 0.5);
    EXPECT_DOUBLE_EQ(double(rad.RelativeRadius(90.0)), std::numbers::pi / 2);
    // Every term is a fraction of the radius: FC-E8 reaches 1.00108 R at 90.
    EXPECT_NEAR(double(TLensFunction::Named("fc-e8").RelativeRadius(90.0)), 1.06 + 0.00498 - 0.0639,
                1e-15);
}

TEST(LensFunction, BeyondTheOutermostBoundIsNoZenith) {
    const TLensFunction lens = TLensFunction::Named("FC-E8");
    const TGrid grid = GridOfRadius(1000);
    const double rho75 = double(lens.RelativeRadius(75.0));
    // Half a pixel is 0.0005 of this radius, enough to fall on either side of the bound.
    EXPECT_TRUE(std::isinf(lens.ZenithOfDistance(grid, rho75 * 1000.0 + 0.5, 75.0)));
    EXPECT_LT(lens.ZenithOfDistance(grid, rho75 * 1000.0 - 0.5, 75.0), 75.0);
}

TEST(LensFunction, WebProjectionIsTheWebsZenith) {
    TGrid grid = GridOfRadius(200);
    grid.SetLensType(1);
    const TLensFunction web;
    EXPECT_EQ(web.ZenithOfDistance(grid, 123.0, 90.0), grid.ZenithOfDistance(123.0));
}

TEST(LensFunction, PolynomialMustIncreaseOverTheRings) {
    const TLensFunction op10 = TLensFunction::Named("nikkor-op-10");
    // With the coefficients in the table below, the slope 1.0168 - 0.1146 u - 0.3528 u^2 reaches
    // zero at u = 1.543, about 88.4 degrees.
    EXPECT_NO_THROW(op10.CheckIncreasing(88.0));
    EXPECT_THROW(op10.CheckIncreasing(89.0), ECanopyError);
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {-1.0}).CheckIncreasing(10),
                 ECanopyError);
    // No coefficients, or six, are refused on construction, before the slope is looked at.
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {}), ECanopyError);
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {1, 2, 3, 4, 5, 6}),
                 ECanopyError);
}

struct TMonotoneCase {
    const char* What;
    TLensVariable Variable;
    // Entry i multiplies the variable to the power i + 1; without a constant term the radius at
    // zenith 0 is 0.
    std::vector<double> Coefficients;
    double MaxZenith;
    bool Increasing;
};

void PrintTo(const TMonotoneCase& c, std::ostream* os) {
    *os << c.What;
}

// Decided from the derivative's roots, not on a grid: a peak a hundred-
// thousandth of a degree before the end, or a dip just after 0, counts.
class LensMonotonicity : public testing::TestWithParam<TMonotoneCase> {};

TEST_P(LensMonotonicity, IsDecidedExactly) {
    const TMonotoneCase& c = GetParam();
    const TLensFunction lens = TLensFunction::Polynomial(c.Variable, c.Coefficients);
    if (c.Increasing)
        EXPECT_NO_THROW(lens.CheckIncreasing(c.MaxZenith));
    else
        EXPECT_THROW(lens.CheckIncreasing(c.MaxZenith), ECanopyError);
}

constexpr TLensVariable kRel = TLensVariable::Relative;
constexpr TLensVariable kRad = TLensVariable::Radians;

// In the first row the slope 1 - 1.0000005 u^4 is zero at u = 0.999999875, or 89.99999 degrees. A
// slope of zero at a single point still counts as increasing, but a slope of zero throughout does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LensMonotonicity,
    testing::ValuesIn(std::vector<TMonotoneCase>{
        {"peak at 89.99999 degrees", kRel, {1, 0, 0, 0, -0.2000001}, 90, false},
        {"its peak just beyond 90 degrees", kRel, {1, 0, 0, 0, -0.1999999}, 90, true},
        {"negative just after 0", kRel, {-0.0000001, 1}, 90, false},
        {"flat at 0, then rising", kRel, {0, 1}, 90, true},
        // Slope (u - 0.02)^2 - 1e-14: negative between roots 2e-7 apart.
        {"a narrow dip between two close roots", kRel, {0.0004 - 1e-14, -0.02, 1.0 / 3}, 90, false},
        // Slope 3 (u - 0.25)^2: zero at one point only.
        {"a slope that only touches zero", kRel, {0.1875, -0.75, 1}, 90, true},
        {"constant", kRel, {0}, 45, false},
        {"Nikkor-OP-10 to 88 degrees", kRad, {1.0168, -0.0573, -0.1176}, 88, true},
        {"Nikkor-OP-10 to 89 degrees", kRad, {1.0168, -0.0573, -0.1176}, 89, false},
        {"Soligor to 90 degrees",
         kRad,
         {0.677923, -0.029481, -0.022084, 0.041495, -0.016644},
         90,
         true},
    }));

TEST(LensFunction, UnknownNameListsTheKnownOnes) {
    try {
        TLensFunction::Named("Fisheye-9000");
        // Without this, a lookup that returned normally would let the test pass.
        FAIL();
    } catch (const ECanopyError& e) {
        EXPECT_NE(std::string(e.what()).find("Raynox-CF185"), std::string::npos);
    }
}

} // namespace
} // namespace zv
