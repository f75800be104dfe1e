// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "model/SkySeason.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv::test {
namespace {

// Checks the season's light and sun paths as computed through the sky model. The fixture loads an
// uneven picture; Run evaluates it, prepares the sun for a period and computes the light from
// both, so a test can change one input between two runs and compare the figures. The choice of
// path days needs no picture and is tested on a prepared sun alone. The last test paints paths
// onto the model's own image and counts pixels by colour.
const TGridLoc kWeb{150, 150, 140, 20.0};

// Leaves the sky at its default, which the first test below relies on being UOC.
TSeasonSettings Growing() {
    TSeasonSettings s;
    s.Latitude = 45.0;
    s.Start = {5, 1};
    s.End = {10, 31};
    return s;
}

class SkySeasonTest : public SkyTest {
protected:
    // Sky in the picture's upper right quarter and a ring of gaps near the
    // zenith: open to some sun minutes, not symmetric under a half turn.
    void LoadGaps() {
        Sky.SetGridLoc(kWeb);
        LoadPicture(301, 301, [](int x, int y) {
            const int dx = x - 150;
            const int dy = y - 150;
            // Image y grows downwards, so dy < 0 is the upper half. The second part is the left
            // half of a disc of radius 30 (30 * 30 = 900) about the web's centre.
            return (dx > 0 && dy < 0) || (dx * dx + dy * dy < 900 && dx < 0);
        });
    }
    // The order matters: Evaluate fills the cells and Openness, and Prepare the sun's days, which
    // ComputeSeasonLight then reads. The figures are returned by value, so a later Run does not
    // change those of an earlier one.
    TSeasonFigures Run(const TSeasonSettings& s) {
        Sky.Evaluate(Openness);
        Sun.Prepare(s);
        ComputeSeasonLight(Sky, Sun, s, Openness, Result);
        return Result.Period;
    }

    TOpennessResult Openness;
    TSeasonSun Sun;
    TSeasonResult Result;
};

TEST_F(SkySeasonTest, DiffuseShareIsTheChosenSkysSiteFactor) {
    LoadGaps();
    TSeasonSettings s = Growing();
    const TSeasonFigures uoc = Run(s);
    EXPECT_DOUBLE_EQ(uoc.DifPct, 100.0 * Openness.SiteFactorUOC);
    s.Sky = TSeasonSky::SOC;
    const TSeasonFigures soc = Run(s);
    EXPECT_DOUBLE_EQ(soc.DifPct, 100.0 * Openness.SiteFactorSOC);
    // If the two factors were equal, the checks above could not tell which one had been used.
    EXPECT_NE(Openness.SiteFactorSOC, Openness.SiteFactorUOC);
    EXPECT_DOUBLE_EQ(soc.TransDif, soc.AboveDif * Openness.SiteFactorSOC);
}

TEST_F(SkySeasonTest, HalfTurnOfTheWebMovesTheDirectLightOnly) {
    LoadGaps();
    const TSeasonFigures before = Run(Growing());
    TGridLoc turned = kWeb;
    turned.North += 180.0;
    Sky.SetGridLoc(turned);
    const TSeasonFigures after = Run(Growing());
    // Diffuse weights depend on the zenith angle alone, so the turn only changes which cells of a
    // ring are open. The sums are then added in another order, hence the small tolerance.
    EXPECT_NEAR(after.DifPct, before.DifPct, 1e-10);
    // Shows that the sun's path now crosses other gaps: more than one percentage point of
    // difference, well beyond rounding.
    EXPECT_GT(std::fabs(after.DirPct - before.DirPct), 1.0);
    EXPECT_NE(after.PenetrationMinutes, before.PenetrationMinutes);
    EXPECT_DOUBLE_EQ(after.Extra, before.Extra);
}

struct TPathCase {
    TSeasonDate Start;
    TSeasonDate End;
    std::vector<std::pair<int, int>> Days; // month, day
};

void PrintTo(const TPathCase& c, std::ostream* os) {
    *os << c.Start.Month << "-" << c.Start.Day << " to " << c.End.Month << "-" << c.End.Day;
}

class SeasonPathDaysTest : public testing::TestWithParam<TPathCase> {};

TEST_P(SeasonPathDaysTest, FirstDayTwentyFirstsAndLastDay) {
    TSeasonSettings s;
    s.Start = GetParam().Start;
    s.End = GetParam().End;
    TSeasonSun sun;
    sun.Prepare(s);
    std::vector<std::pair<int, int>> days;
    for (const size_t i : SeasonPathDays(sun))
        days.emplace_back(sun.Days()[i].Month, sun.Days()[i].Day);
    EXPECT_EQ(days, GetParam().Days);
}

// The cases cover a period with several 21sts, one that crosses the year's end with a 21st at both
// ends, one without a 21st, and a single day that is first, last and 21st at once but listed once.
INSTANTIATE_TEST_SUITE_P(
    Periods, SeasonPathDaysTest,
    testing::Values(TPathCase{{5, 1}, {7, 31}, {{5, 1}, {5, 21}, {6, 21}, {7, 21}, {7, 31}}},
                    TPathCase{{12, 21}, {1, 21}, {{12, 21}, {1, 21}}},
                    TPathCase{{3, 5}, {3, 20}, {{3, 5}, {3, 20}}},
                    TPathCase{{6, 21}, {6, 21}, {{6, 21}}}));

TEST_F(SkySeasonTest, PathsAreDrawnApartFromTheDayTracks) {
    LoadGaps();
    TSeasonSun sun;
    TSeasonSettings s = Growing();
    // One day only, so a single path is painted.
    s.Start = s.End = {6, 21};
    sun.Prepare(s);
    // This image holds the black/white picture without day tracks, so magenta pixels can only come
    // from the call below.
    TBitmap& image = Sky.GetBWImage();
    DrawSeasonPaths(Sky.GridRef(), sun, image.Canvas());
    int marked = 0;
    int yellow = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            marked += image.Canvas().Pixel(x, y) == kSeasonPathColor;
            yellow += image.Canvas().Pixel(x, y) == clYellow;
        }
    // Neighbouring minutes may share a pixel, so a lower bound is checked and not the number of
    // minutes.
    EXPECT_GT(marked, 200);
    EXPECT_EQ(yellow, 0);
}

} // namespace
} // namespace zv::test
