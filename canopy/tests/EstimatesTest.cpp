// SPDX-License-Identifier: MIT
#include "canopy/CanopyAnalysis.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace zv {
namespace {

// Expected figures below were worked out independently from the formulas
// with the ring centres; 1e-9 covers the difference between the program's
// extended-precision sines and a plain double evaluation.
constexpr double kTolerance = 1e-9;

class CanopyImages : public testing::Test {
protected:
    CanopyImages() : Image(240, 240) { Grid.SetGridLoc({120, 120, 110, 180.0}); }

    // Sky wherever sky(zenith, azimuth) holds, by the web's own directions.
    void Paint(const std::function<bool(double, double)>& sky) {
        for (int y = 0; y < Image.Height(); ++y)
            for (int x = 0; x < Image.Width(); ++x) {
                const uint8_t v = sky(Grid.ZenithAt(x, y), Grid.AzimuthAt(x, y)) ? 255 : 0;
                uint8_t* p = Image.ScanLine(y) + x * 3;
                p[0] = p[1] = p[2] = v;
            }
    }
    TCanopyResult Analyse(const TZoneSet& zones) {
        return AnalyseCanopy(Grid, Image, zones, TLensFunction());
    }

    TGrid Grid;
    TBitmap Image;
};

TEST_F(CanopyImages, DiscOfSkyOverClosedRings) {
    Paint([](double zenith, double) { return zenith <= 30.0; });
    const TCanopyResult r = Analyse(EqualRings(0, 60, 6, 8));
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(r.Rings[k].GapFraction);
        EXPECT_DOUBLE_EQ(*r.Rings[k].GapFraction, k < 3 ? 1.0 : kSaturatedGapFraction) << k;
        EXPECT_EQ(r.Rings[k].SkyPixels, k < 3 ? r.Rings[k].Pixels : 0);
    }
    const TCanopyEstimates& e = r.Estimates;
    EXPECT_NEAR(*e.Le, 10.040410318018097, kTolerance);
    EXPECT_NEAR(*e.L, *e.Le, kTolerance);
    EXPECT_NEAR(*e.LX, 1.0, kTolerance);
    // The all-sky rings make 0/0 of their Chianucci values.
    EXPECT_FALSE(e.LXG1);
    EXPECT_FALSE(e.LXG2);
    EXPECT_NEAR(*e.Difn, 33.33635333333333, kTolerance);
    EXPECT_TRUE(r.Warnings.empty());
}

TEST_F(CanopyImages, OneOpenSegment) {
    Paint([](double, double azimuth) { return SegmentOf(azimuth, 8) == 0; });
    const TCanopyResult r = Analyse(DefaultRings());
    for (const TRingResult& ring : r.Rings) {
        EXPECT_EQ(*ring.SegmentGapFractions[0], 1.0);
        EXPECT_EQ(*ring.SegmentGapFractions[5], 0.0);
        EXPECT_NEAR(*ring.GapFraction, (1 + 7 * kSaturatedGapFraction) / 8, 1e-15);
    }
    const TCanopyEstimates& e = r.Estimates;
    EXPECT_NEAR(*e.Le, 2.800885162325493, kTolerance);
    EXPECT_NEAR(*e.L, 11.790128782280776, kTolerance);
    EXPECT_NEAR(*e.LX, 2.800885162325493 / 11.790128782280776, kTolerance);
    EXPECT_NEAR(*e.LXG1, 0.41986216606594856, kTolerance);
    EXPECT_NEAR(*e.LXG2, 0.25974521523386973, kTolerance);
}

TEST_F(CanopyImages, AllSkyLeavesTheRatiosMissing) {
    Paint([](double, double) { return true; });
    const TCanopyEstimates e = Analyse(DefaultRings()).Estimates;
    EXPECT_EQ(*e.Le, 0.0);
    EXPECT_EQ(*e.L, 0.0);
    EXPECT_FALSE(e.LX);
    EXPECT_FALSE(e.LXG1);
    EXPECT_NEAR(*e.Difn, 100.0, kTolerance);
}

// A ring with a segment off the image is left out with a warning, and the
// others are weighted among themselves.
TEST_F(CanopyImages, RingOffTheImageIsLeftOut) {
    Paint([](double zenith, double) { return zenith < 40.0; });
    // Beyond about 80 degrees the circle leaves the image sides, and the
    // segments facing them have no pixel.
    Grid.SetGridLoc({120, 120, 150, 180.0});
    const TZoneSet zones = EqualRings(0, 90, 9, 36);
    const TCanopyResult r = Analyse(zones);
    TZoneSet inner = zones;
    inner.Rings.clear();
    std::vector<std::string> leftOut;
    for (const TRingResult& ring : r.Rings) {
        if (ring.Used())
            inner.Rings.push_back(ring.Ring);
        else
            leftOut.push_back(RingName(ring.Ring));
    }
    ASSERT_EQ(leftOut, (std::vector<std::string>{"80-90"}));
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("80-90"), std::string::npos);
    const TCanopyEstimates e = r.Estimates;
    const TCanopyEstimates expected = Analyse(inner).Estimates;
    EXPECT_EQ(*e.Le, *expected.Le);
    EXPECT_EQ(*e.Difn, *expected.Difn);
    EXPECT_EQ(*e.X, *expected.X);
}

TZoneCounts UniformCounts(const TZoneSet& zones, int64_t sky, int64_t pixels) {
    TZoneCounts counts;
    counts.Rings = int(zones.Rings.size());
    counts.Segments = zones.Segments;
    counts.Pixels.assign(size_t(counts.Rings * counts.Segments), pixels);
    counts.Sky.assign(counts.Pixels.size(), sky);
    return counts;
}

TEST(Lai2000, MaskedRingGivesItsWeightsToTheOthers) {
    const TZoneSet zones = Lai2000Rings(2);
    TZoneCounts counts = UniformCounts(zones, 50, 100);
    const TCanopyEstimates all = EstimateCanopy(zones, counts).Estimates;
    EXPECT_NEAR(*all.Lai2000, 0.7875067767646167, kTolerance);
    EXPECT_NEAR(*all.Difn2000, 50.0, kTolerance);
    counts.Pixels[9] = counts.Sky[9] = 0; // a segment of the 61-74 ring without pixels
    const TCanopyResult masked = EstimateCanopy(zones, counts);
    EXPECT_NEAR(*masked.Estimates.Lai2000, 1.0901882072855378, kTolerance);
    EXPECT_NEAR(*masked.Estimates.Difn2000, 50.0, kTolerance);
    EXPECT_FALSE(masked.Rings[4].GapFraction);
}

TEST(Lai2000, ApparentClumpingPerRing) {
    const TZoneSet zones = Lai2000Rings(2);
    TZoneCounts counts = UniformCounts(zones, 100, 100);
    counts.Sky[0] = 20;
    counts.Sky[1] = 60;
    const TCanopyResult r = EstimateCanopy(zones, counts);
    EXPECT_NEAR(*r.Rings[0].ApparentClumping, 0.8643177758141514, 1e-12);
    EXPECT_FALSE(r.Rings[1].ApparentClumping); // all sky: 0/0
}

// Gap fractions made by the ellipsoidal model, ln P = -c K(z, x0), put F's
// root at x0, which the bisection finds to its 0.01 resolution.
TEST(EllipsoidalX, RecoversTheModelsLeafAngleParameter) {
    for (double x0 : {0.5, 1.0, 2.0, 4.0}) {
        std::vector<double> zeniths;
        std::vector<double> gaps;
        for (double z = 5; z < 70; z += 10) {
            const double t = std::tan(z * std::numbers::pi / 180);
            const double k =
                std::sqrt(x0 * x0 + t * t) / (1.47 + 0.45 * x0 + 0.1223 * x0 * x0 -
                                              0.013 * x0 * x0 * x0 + 0.000509 * x0 * x0 * x0 * x0);
            zeniths.push_back(z);
            gaps.push_back(std::exp(-1.5 * k));
        }
        EXPECT_NEAR(EllipsoidalX(zeniths, gaps), x0, 0.01) << x0;
    }
}

// One ring makes the fit's function zero for every x: the leaf angle is
// missing, with a warning, whether one ring was asked for or one is left.
TEST(Estimates, LeafAngleNeedsTwoRingsUsed) {
    const TZoneSet one = EqualRings(0, 90, 1, 8);
    const TZoneSet two = EqualRings(0, 60, 2, 2);
    TZoneCounts twoLeavingOne = UniformCounts(two, 30, 100);
    twoLeavingOne.Pixels[3] = twoLeavingOne.Sky[3] = 0;
    for (const auto& [zones, counts] :
         {std::pair{one, UniformCounts(one, 30, 100)}, std::pair{two, twoLeavingOne}}) {
        const TCanopyResult r = EstimateCanopy(zones, counts);
        EXPECT_TRUE(r.Estimates.Le.has_value());
        EXPECT_FALSE(r.Estimates.X.has_value());
        EXPECT_FALSE(r.Estimates.Mta.has_value());
        ASSERT_FALSE(r.Warnings.empty());
        EXPECT_EQ(r.Warnings.back(),
                  "x and mta need at least two rings used; with one they are NA");
    }
    EXPECT_TRUE(EstimateCanopy(two, UniformCounts(two, 30, 100)).Estimates.Mta.has_value());
}

TEST(Estimates, MeanTiltAngleFollowsX) {
    const TZoneSet zones = DefaultRings();
    const TCanopyEstimates e = EstimateCanopy(zones, UniformCounts(zones, 30, 100)).Estimates;
    EXPECT_DOUBLE_EQ(*e.Mta, 90 * (0.1 + 0.9 * std::exp(-0.5 * *e.X)));
}

} // namespace
} // namespace zv
