// SPDX-License-Identifier: MIT
#include "web/u3DGeometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

// Expected360 lies in [0, 360) and Expected180 in [-180, 180).
struct NormalizeCase {
    double Input;
    double Expected360;
    double Expected180;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << "x = " << c.Input;
}

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

// The comparison is exact, without a tolerance: taking off whole turns must not bring in rounding
// for these inputs, as in 725 - 2 * 360 = 5.
TEST_P(NormalizeTest, StepsByWholeTurnsIntoHalfOpenRange) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(Normalize360(c.Input), c.Expected360);
    EXPECT_EQ(Normalize180(c.Input), c.Expected180);
}

// The half turn shows which end is open: 180 stays 180 in the first range but becomes -180 in the
// second. For 1e300 the expected value comes from fmod, whose result is exact, less one turn if it
// reaches 180.
INSTANTIATE_TEST_SUITE_P(
    Angles, NormalizeTest,
    testing::Values(NormalizeCase{0, 0, 0}, NormalizeCase{360, 0, 0}, NormalizeCase{359, 359, -1},
                    NormalizeCase{-1, 359, -1}, NormalizeCase{725, 5, 5}, NormalizeCase{-720, 0, 0},
                    NormalizeCase{180, 180, -180}, NormalizeCase{-180, 180, -180},
                    NormalizeCase{179, 179, 179}, NormalizeCase{190, 190, -170},
                    NormalizeCase{-190, 170, 170}, NormalizeCase{540, 180, -180},
                    // Beyond the stepping range, a remainder gives
                    // the same exact result.
                    NormalizeCase{360.0 * 2000000 + 12.25, 12.25, 12.25},
                    NormalizeCase{-360.0 * 2000000 - 12.25, 347.75, -12.25},
                    NormalizeCase{1e300, std::fmod(1e300, 360.0),
                                  std::fmod(1e300, 360.0) < 180
                                      ? std::fmod(1e300, 360.0)
                                      : std::fmod(1e300, 360.0) - 360.0}));

// An infinite angle has no remainder, so a loop of steps would never bring it into range; the
// result has to be NaN.
TEST(Normalize, NonFiniteGivesNaN) {
    EXPECT_TRUE(std::isnan(Normalize360(INFINITY)));
    EXPECT_TRUE(std::isnan(Normalize360(-INFINITY)));
    EXPECT_TRUE(std::isnan(Normalize180(NAN)));
}

// The results follow the rounded constants, not pi: the references are the
// same extended-precision products, worked out here independently.
TEST(TrigDeg, FollowsTheDecimalConstantsInExtendedPrecision) {
    const long double d2r = 0.01745329251994L;
    const long double r2d = 57.29577951308L;
    EXPECT_EQ(CosDeg(90), double(cosl(90.0L * (long double)DegToRad)));
    // The decimal constant is about 3.3e-15 below pi/180. Over 90 degrees that leaves the angle
    // about 3e-13 short of a right angle, and the cosine is that shortfall instead of 0.
    EXPECT_GT(CosDeg(90), 2e-13);
    EXPECT_LT(CosDeg(90), 4e-13);
    // The same shortfall over 30 degrees is about 1e-13 radians, which times cos 30 puts the sine
    // some 9e-14 below one half.
    EXPECT_LT(SinDeg(30), 0.5);
    EXPECT_GT(SinDeg(30), 0.5 - 2e-13);
    EXPECT_EQ(TanDeg(45), double(tanl(45.0L * (long double)DegToRad)));
    // The decimals above differ from the double constants by less than their
    // rounding, so both references agree to the last bit of the double.
    EXPECT_NEAR(SinDeg(30), double(sinl(30.0L * d2r)), 1e-16);

    const long double halfPi = atan2l(1.0L, 0.0L);
    EXPECT_EQ(ArcSinDeg(1), double(halfPi * (long double)RadToDeg));
    EXPECT_EQ(ArcCosDeg(0), ArcSinDeg(1));
    // RadToDeg is rounded down too, by about 2.3e-12; times pi/2 this gives a result about 3.6e-12
    // below 90, and twice that below 180 for ArcCosDeg(-1).
    EXPECT_LT(ArcSinDeg(1), 90.0);
    EXPECT_GT(ArcSinDeg(1), 90.0 - 1e-11);
    EXPECT_LT(ArcCosDeg(-1), 180.0);
    EXPECT_GT(ArcCosDeg(-1), 180.0 - 2e-11);
    EXPECT_NEAR(ArcCosDeg(-1), double(2 * halfPi * r2d), 1e-13);
    EXPECT_EQ(ArcCosDeg(1), 0.0);
    EXPECT_EQ(ArcSinDeg(0), 0.0);
    EXPECT_EQ(ArcSinDeg(-1), -ArcSinDeg(1));
    EXPECT_NEAR(ArcSinDeg(0.5), 30.0, 1e-10);
}

// Arguments beyond [-1, 1] are not clamped, even when they miss by as little as 1e-7, so a caller
// whose cosine may round past 1 must limit it first.
TEST(TrigDeg, ArcFunctionsOutsideTheirDomainGiveNaN) {
    EXPECT_TRUE(std::isnan(ArcSinDeg(1.0000001)));
    EXPECT_TRUE(std::isnan(ArcCosDeg(-1.5)));
    EXPECT_TRUE(std::isnan(ArcCosDeg(NAN)));
}

// X points south, Y east and Z up, with azimuth 0 at south. On the horizon Z equals CosDeg(90),
// about 3e-13 and not 0; east.X carries the same remainder, hence its tolerance of 1e-12.
TEST(PolarToVector, PointsSouthEastAndUp) {
    const TVector3D south = PolarToVector({0, 90});
    EXPECT_EQ(south.X, 1.0);
    EXPECT_EQ(south.Y, 0.0);
    EXPECT_EQ(south.Z, CosDeg(90));
    const TVector3D east = PolarToVector({90, 90});
    EXPECT_NEAR(east.X, 0.0, 1e-12);
    EXPECT_NEAR(east.Y, 1.0, 1e-15);
    // At zenith 0 the sine factor is exactly 0, so the azimuth drops out and the vector is exactly
    // vertical.
    for (double azimuth : {0.0, 77.0, 300.0}) {
        const TVector3D up = PolarToVector({azimuth, 0});
        EXPECT_EQ(up.X, 0.0);
        EXPECT_EQ(up.Y, 0.0);
        EXPECT_EQ(up.Z, 1.0);
    }
}

// The product with (0, 0, 1) leaves just Z, so it must equal the cosine to the last bit; the
// squared length sums three rounded squares and gets a tolerance.
TEST(DotProduct, WithZenithGivesCosineOfZenith) {
    for (double zenith : {0.0, 12.5, 45.0, 89.0, 90.0}) {
        const TVector3D v = PolarToVector({123.0, zenith});
        EXPECT_EQ(DotProduct(v, {0, 0, 1}), CosDeg(zenith));
        EXPECT_NEAR(DotProduct(v, v), 1.0, 1e-15);
    }
}

} // namespace
} // namespace zv
