// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "platform/Format.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace zv::test {
namespace {

// Radius 90: every cell receives pixels, ring 0's cells about 57 each.
const TGridLoc kWeb{100, 100, 90, 30.0};

// A band of rings, FirstRing to LastRing inclusive, that is open while the rest of the sky is
// closed. The expected figures are texts, so a case is compared at the precision of its own
// Format.
struct TRingCase {
    const char* Name;
    int FirstRing;
    int LastRing;
    // The three results in percent as the window shows them.
    const char* Mean;
    const char* SOC;
    const char* UOC;
    // Applied to all three figures. The innermost ring needs two decimals, since its values are
    // only 1 to 3 percent.
    const char* Format;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure message would
// show the struct's raw bytes.
void PrintTo(const TRingCase& c, std::ostream* os) {
    *os << c.Name;
}

class SkyRingOpenness : public SkyTest, public testing::WithParamInterface<TRingCase> {};

// With ring 0 open, 4 of 360 cells give a mean of 1.11 percent, while the site factors are higher
// because cells near the zenith weigh more. The outermost ring shows the reverse: 14 percent of
// the cells, but only 1 and 2 percent of the light.
TEST_P(SkyRingOpenness, SiteFactorsWeightRingsTowardTheZenith) {
    const TRingCase& c = GetParam();
    const TGrid& grid = Sky.GridRef();
    // Cells are numbered ring by ring, so the band is one run from first up to but not including
    // end. Ring 0 alone gives 0 to 4.
    const int first = grid.GetFirstCell(c.FirstRing);
    const int end = grid.GetFirstCell(c.LastRing) + grid.GetSectorCount(c.LastRing);
    LoadCellPattern(kWeb, [&](int cell) { return cell >= first && cell < end; });
    TOpennessResult result;
    Sky.Evaluate(result);
    // Format takes its separator from this global setting, and the expected texts are written with
    // a point.
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(Format(c.Format, result.MeanOpenness * 100), c.Mean);
    EXPECT_EQ(Format(c.Format, result.SiteFactorSOC * 100), c.SOC);
    EXPECT_EQ(Format(c.Format, result.SiteFactorUOC * 100), c.UOC);
    // Exact values are possible because the picture was coloured by the web's own cell lookup, so
    // no cell has pixels of both colours.
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(Sky.CellsRef().GetCell(i).GetOpenness(), (i >= first && i < end) ? 1.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, SkyRingOpenness,
    testing::Values(TRingCase{"InnermostRing", 0, 0, "1.11", "2.84", "2.21", "%.2f"},
                    TRingCase{"OutermostRing", 10, 10, "14", "1", "2", "%.0f"},
                    TRingCase{"RingsZeroToFour", 0, 4, "24", "51", "43", "%.0f"}),
    [](const testing::TestParamInfo<TRingCase>& info) { return std::string(info.param.Name); });

// Compared without tolerance: with every cell open, the weighted sum must equal the total weight
// to the last bit.
TEST_F(SkyTest, AllOpenGivesExactlyOne) {
    LoadCellPattern(kWeb, [](int) { return true; });
    TOpennessResult result;
    Sky.Evaluate(result);
    EXPECT_EQ(result.MeanOpenness, 1.0);
    EXPECT_EQ(result.SiteFactorSOC, 1.0);
    EXPECT_EQ(result.SiteFactorUOC, 1.0);
}

TEST_F(SkyTest, AllClosedGivesZero) {
    LoadCellPattern(kWeb, [](int) { return false; });
    // Starts from 0.5 so that the zeros below can only come from Evaluate.
    TOpennessResult result{0.5, 0.5, 0.5};
    Sky.Evaluate(result);
    EXPECT_EQ(result.MeanOpenness, 0.0);
    EXPECT_EQ(result.SiteFactorSOC, 0.0);
    EXPECT_EQ(result.SiteFactorUOC, 0.0);
}

TEST_F(SkyTest, EvaluateStoresEachCellsCentreVector) {
    LoadCellPattern(kWeb, [](int) { return true; });
    TOpennessResult result;
    Sky.Evaluate(result);
    const TVector3D v = Sky.CellsRef().GetCell(0).GetVector();
    const TVector3D expected = PolarToVector(Sky.GridRef().CellDirection(0));
    EXPECT_EQ(v.X, expected.X);
    EXPECT_EQ(v.Y, expected.Y);
    EXPECT_EQ(v.Z, expected.Z);
}

TEST_F(SkyTest, UniformSkyWeightIsIrradianceOverPi) {
    // A sky of uniform radiance L gives a horizontal irradiance of pi * L, hence L = irradiance /
    // pi at whatever zenith angle.
    for (double z : {0.0, 33.3, 90.0})
        EXPECT_EQ(Sky.UOCWeight(z, 1000.0), 1000.0 / std::numbers::pi);
}

TEST_F(SkyTest, StandardSkyIsThreeTimesBrighterAtTheZenithThanAtTheHorizon) {
    // The standard overcast sky has radiance Lz * (1 + 2 cos z) / 3. Its horizontal irradiance is
    // 7 * pi * Lz / 9, which gives this Lz, about 409.3 for 1000; at the horizon cos z is 0 and a
    // third remains.
    const double zenith = 9.0 * 1000.0 / (7.0 * std::numbers::pi);
    // A few units in the last place: the grouping differs from this formula.
    EXPECT_DOUBLE_EQ(Sky.SOCWeight(0.0, 1000.0), zenith);
    // CosDeg(90) is not exactly 0 with the degree factor used.
    EXPECT_NEAR(Sky.SOCWeight(90.0, 1000.0), zenith / 3.0, 1e-9);
}

TEST_F(SkyTest, SkyIrradianceOnlyScalesBothWeights) {
    // The site factors are ratios of weighted sums, so only the ratio between
    // zenith angles matters; it must not depend on the irradiance.
    for (double irradiance : {1.0, 1000.0, 123456.0}) {
        EXPECT_NEAR(Sky.SOCWeight(60.0, irradiance) / Sky.SOCWeight(10.0, irradiance),
                    Sky.SOCWeight(60.0, 1000.0) / Sky.SOCWeight(10.0, 1000.0), 1e-15);
        // The ratio above would also hold for a weight that grew with the square of the
        // irradiance; this check shows that it grows in proportion.
        EXPECT_NEAR(Sky.SOCWeight(10.0, irradiance) / irradiance,
                    Sky.SOCWeight(10.0, 1000.0) / 1000.0, 1e-15);
        EXPECT_EQ(Sky.UOCWeight(60.0, irradiance), Sky.UOCWeight(10.0, irradiance));
    }
}

} // namespace
} // namespace zv::test
