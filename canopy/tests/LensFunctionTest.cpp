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

TGrid GridOfRadius(int radius) {
    TGrid grid;
    grid.SetGridLoc({0, 0, radius, 0.0});
    return grid;
}

// The inverse of r/R at zenith z, for a pixel at that distance (rounded inward).
double Inverse(const TLensFunction& lens, double zenith, double limit = 90.0) {
    const TGrid grid = GridOfRadius(1);
    double rho = double(lens.RelativeRadius(zenith));
    if (rho > lens.RelativeRadius(zenith))
        rho = std::nextafter(rho, 0.0);
    return lens.ZenithOfDistance(grid, rho, limit);
}

TEST(LensFunction, InverseAtZeroNinetyAndBetween) {
    for (const std::string& name : TLensFunction::Names()) {
        const TLensFunction lens = TLensFunction::Named(name);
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
    EXPECT_NO_THROW(op10.CheckIncreasing(88.0));
    EXPECT_THROW(op10.CheckIncreasing(89.0), ECanopyError);
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {-1.0}).CheckIncreasing(10),
                 ECanopyError);
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {}), ECanopyError);
    EXPECT_THROW(TLensFunction::Polynomial(TLensVariable::Relative, {1, 2, 3, 4, 5, 6}),
                 ECanopyError);
}

TEST(LensFunction, UnknownNameListsTheKnownOnes) {
    try {
        TLensFunction::Named("Fisheye-9000");
        FAIL();
    } catch (const ECanopyError& e) {
        EXPECT_NE(std::string(e.what()).find("Raynox-CF185"), std::string::npos);
    }
}

} // namespace
} // namespace zv
