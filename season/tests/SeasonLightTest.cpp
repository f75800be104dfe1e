// SPDX-License-Identifier: MIT
#include "season/SeasonLight.h"

#include "platform/Bitmap.h"
#include "season/SeasonSun.h"
#include "season/SeasonTable.h"
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

// A black/white image with a web over it, sampled into the cells; the
// indirect site factor is the uniform sky's, computed as the evaluation does.
class SeasonLightTest : public testing::Test {
protected:
    static constexpr int kSize = 300;

    // white(x, y): sky there.
    void Paint(const std::function<bool(int, int)>& white) {
        Image.SetSize(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            uint8_t* row = Image.ScanLine(y);
            for (int x = 0; x < kSize; ++x)
                std::memset(row + 3 * x, white(x, y) ? 255 : 0, 3);
        }
        // Centre 150 and radius 140 span pixels 10 to 290, so the whole circle lies on the
        // picture.
        Grid.SetGridLoc({150, 150, 140, 0.0});
        Sample();
    }
    // Reads the cells' openness at the web's present place and derives Isf from it. Call it again
    // after moving Grid, or Cells and Isf still describe the old place.
    void Sample() {
        Grid.SampleCells(Image, Cells);
        double num = 0.0;
        double den = 0.0;
        for (int i = 0; i < Cells.GetCount(); ++i) {
            // The Z component of the cell's vector is its weight, so Isf is a weighted mean of the
            // openness: 1 when all cells are open, 0 when none is.
            const double c = Cells.GetCell(i).GetVector().Z;
            num += Cells.GetCell(i).GetOpenness() * c;
            den += c;
        }
        Isf = num / den;
    }
    // Prepare has to come first, as the computation reads the sun's table. The period's figures
    // are returned by value, so a test can keep them over a second Run, which reuses Result; the
    // figures of the days stay in Result.
    TSeasonFigures Run(const TSeasonSettings& s) {
        Sun.Prepare(s);
        ComputeSeasonLight(Sun, s, Grid, Cells, Image, Isf, Result);
        return Result.Period;
    }

    TBitmap Image;
    TGrid Grid;
    TCells Cells{TGrid::kCellCount};
    double Isf = 0.0;
    // Kept between the runs of one test, so a second Run also checks that the table follows
    // changed settings.
    TSeasonSun Sun;
    TSeasonResult Result;
};

// Sky in the eastern half of the picture (north up): the sun sees it in the
// morning only.
bool EastHalf(int x, int) {
    // 150 is the centre column of the web that Paint sets, so the edge of the sky runs through the
    // web's centre.
    return x >= 150;
}

// 1 May to 31 October, 184 days with both ends.
TSeasonSettings Growing(double latitude = 45.0) {
    TSeasonSettings s;
    s.Latitude = latitude;
    s.Start = {5, 1};
    s.End = {10, 31};
    return s;
}

// The expected figures are text, so the rounding of the output is checked along with the
// computation.
struct TCheckCase {
    double Latitude;
    const char* Extra;
    const char* AboveDir;
    const char* AboveDif;
    const char* AboveTot;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// messages.
void PrintTo(const TCheckCase& c, std::ostream* os) {
    *os << "latitude " << c.Latitude;
}

class SeasonCheckFiguresTest : public SeasonLightTest,
                               public testing::WithParamInterface<TCheckCase> {};

// Figures printed by a field tool for its year-long configuration.
TEST_P(SeasonCheckFiguresTest, YearAboveCanopyToThePrintedDigit) {
    const TCheckCase& c = GetParam();
    Paint([](int, int) { return true; });
    TSeasonSettings s;
    s.Latitude = c.Latitude;
    s.Start = {1, 1};
    s.End = {12, 31};
    s.Kt = 0.63;
    s.BeamFraction = 0.63;
    s.SpectralFraction = 0.42;
    s.Transmissivity = 0.65;
    const TSeasonFigures f = Run(s);
    EXPECT_EQ(SeasonRadiationText(f.Extra, std::nullopt, '.'), c.Extra);
    EXPECT_EQ(SeasonRadiationText(f.AboveDir, std::nullopt, '.'), c.AboveDir);
    EXPECT_EQ(SeasonRadiationText(f.AboveDif, std::nullopt, '.'), c.AboveDif);
    EXPECT_EQ(SeasonRadiationText(f.AboveTot, std::nullopt, '.'), c.AboveTot);
}

// The first latitude is 42 degrees 2 minutes. In both rows the direct figure is BeamFraction times
// the total: 33.79 times 0.63 is 21.29, and 34.13 times 0.63 is 21.50.
INSTANTIATE_TEST_SUITE_P(Latitudes, SeasonCheckFiguresTest,
                         testing::Values(TCheckCase{42.0 + 2.0 / 60.0, "321.27", "21.29", "12.50",
                                                    "33.79"},
                                         TCheckCase{41.25, "324.59", "21.50", "12.63", "34.13"}));

TEST_F(SeasonLightTest, AllSkyLetsEverythingThrough) {
    Paint([](int, int) { return true; });
    const TSeasonFigures f = Run(Growing());
    // With every openness 1 the two sums in Sample add the same terms, so their quotient is 1.
    EXPECT_DOUBLE_EQ(Isf, 1.0);
    EXPECT_NEAR(f.DirPct, 100.0, 1e-7);
    EXPECT_NEAR(f.TotPct, 100.0, 1e-7);
    EXPECT_EQ(f.PenetrationMinutes, f.SunMinutes);
    // A floor of 800 minutes, or 13 h 20 min, for the average day keeps the equality above from
    // passing on an empty table.
    EXPECT_GT(f.SunMinutes, 184 * 800);
    for (auto [trans, above] :
         {std::pair{f.TransDir, f.AboveDir}, {f.TransDif, f.AboveDif}, {f.TransTot, f.AboveTot}})
        EXPECT_EQ(SeasonRadiationText(trans, std::nullopt, '.'),
                  SeasonRadiationText(above, std::nullopt, '.'));
}

TEST_F(SeasonLightTest, AllCanopyLetsNothingThrough) {
    Paint([](int, int) { return false; });
    const TSeasonFigures f = Run(Growing());
    // Shows that there was light to block, so the zeros below come from the canopy and not from a
    // missing sun.
    EXPECT_GT(f.AboveTot, 0.0);
    EXPECT_EQ(f.TransDir, 0.0);
    EXPECT_EQ(f.TransDif, 0.0);
    EXPECT_EQ(f.TotPct, 0.0);
    EXPECT_EQ(f.PenetrationMinutes, 0); // the web's circle lies on the picture
}

TEST_F(SeasonLightTest, PolarNightHasNoFigures) {
    Paint(EastHalf);
    TSeasonSettings s = Growing(80.0);
    // The start is later in the calendar than the end, so this period also runs over the year's
    // end.
    s.Start = {11, 15};
    s.End = {1, 20};
    const TSeasonFigures f = Run(s);
    EXPECT_EQ(f.SunMinutes, 0);
    EXPECT_EQ(f.Extra, 0.0);
    EXPECT_EQ(f.AboveTot, 0.0);
    EXPECT_EQ(f.TransTot, 0.0);
    // Without light above the canopy a share of it is undefined, so these two are missing rather
    // than 0. The diffuse percentage comes from Isf alone and needs no sun.
    EXPECT_TRUE(IsSeasonNA(f.DirPct));
    EXPECT_TRUE(IsSeasonNA(f.TotPct));
    EXPECT_NEAR(f.DifPct, 100.0 * Isf, 1e-12);
    // Index 7 is dir_pct, the first column after the seven radiation figures.
    EXPECT_EQ(SeasonColumnValues(f, std::nullopt, '.')[7], "NA");
}

// One setting changed from the growing season at 45 N over the east half.
struct TChangeCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::function<void(TSeasonSettings&)> Change;
    double RadiationScale; // of every radiation figure but Extra; 0: not a scale
    // False here means that nothing is checked, whereas false in the two flags below demands that
    // the percentage does change.
    bool KeepsAboveTot;
    bool KeepsDirPct;
    bool KeepsDifPct;
};

void PrintTo(const TChangeCase& c, std::ostream* os) {
    *os << c.Name;
}

class SeasonChangeTest : public SeasonLightTest, public testing::WithParamInterface<TChangeCase> {};

TEST_P(SeasonChangeTest, ChangesOnlyWhatItShould) {
    const TChangeCase& c = GetParam();
    Paint(EastHalf);
    const TSeasonFigures base = Run(Growing());
    // Starts from the same settings as the base run, so that the one change explains each
    // difference.
    TSeasonSettings s = Growing();
    c.Change(s);
    const TSeasonFigures f = Run(s);
    // Extra and the minute counts depend on where the sun stands and on the picture, which no case
    // changes.
    EXPECT_DOUBLE_EQ(f.Extra, base.Extra);
    EXPECT_EQ(f.SunMinutes, base.SunMinutes);
    EXPECT_EQ(f.PenetrationMinutes, base.PenetrationMinutes);
    if (c.RadiationScale > 0.0) {
        // The tolerance is relative to the old figure, so it is equally strict for large and small
        // ones.
        for (auto [changed, was] : {std::pair{f.AboveDir, base.AboveDir},
                                    {f.AboveDif, base.AboveDif},
                                    {f.AboveTot, base.AboveTot},
                                    {f.TransDir, base.TransDir},
                                    {f.TransDif, base.TransDif},
                                    {f.TransTot, base.TransTot}})
            EXPECT_NEAR(changed, was * c.RadiationScale, 1e-12 * was);
        EXPECT_NEAR(f.TotPct, base.TotPct, 1e-9);
    }
    if (c.KeepsAboveTot) {
        EXPECT_NEAR(f.AboveTot, base.AboveTot, 1e-12);
    }
    // Compares two truth values, so an unexpected change and an unexpected match both fail; the
    // actual percentage is added to the message.
    EXPECT_EQ(std::fabs(f.DirPct - base.DirPct) < 1e-9, c.KeepsDirPct) << f.DirPct;
    EXPECT_EQ(std::fabs(f.DifPct - base.DifPct) < 1e-9, c.KeepsDifPct) << f.DifPct;
}

// The scales rest on Kt and SpectralFraction being 0.5 in the base settings: 0.8 / 0.5 is 1.6 and
// 0.45 / 0.5 is 0.9. BF and Spitters only divide the same total differently between direct and
// diffuse light. Tau and Elevation shift the beam weight between high and low sun, and with it the
// share that finds the open cells.
INSTANTIATE_TEST_SUITE_P(
    Settings, SeasonChangeTest,
    testing::Values(
        TChangeCase{"Kt", [](TSeasonSettings& s) { s.Kt = 0.8; }, 1.6, false, true, true},
        TChangeCase{"SF", [](TSeasonSettings& s) { s.SpectralFraction = 0.45; }, 0.9, false, true,
                    true},
        TChangeCase{"MJ", [](TSeasonSettings& s) { s.Units = TSeasonUnits::MJ; }, 1.0 / (0.5 * 4.6),
                    false, true, true},
        TChangeCase{"BF", [](TSeasonSettings& s) { s.BeamFraction = 0.8; }, 0.0, true, true, true},
        TChangeCase{"Spitters", [](TSeasonSettings& s) { s.BeamFromKt = true; }, 0.0, true, true,
                    true},
        TChangeCase{"Tau", [](TSeasonSettings& s) { s.Transmissivity = 0.4; }, 0.0, true, false,
                    true},
        TChangeCase{"Elevation", [](TSeasonSettings& s) { s.Elevation = 4000.0; }, 0.0, true, false,
                    true}),
    [](const testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.Name); });

TEST_F(SeasonLightTest, OneDayPeriodIsThatDaysLine) {
    Paint(EastHalf);
    TSeasonSettings s = Growing();
    s.Start = s.End = {7, 14};
    const TSeasonFigures f = Run(s);
    ASSERT_EQ(Result.Days.size(), 1u);
    // Nine decimals show differences that the default two would round away.
    EXPECT_EQ(SeasonColumnValues(f, 9, '.'), SeasonColumnValues(Result.Days[0].Figures, 9, '.'));
}

TEST_F(SeasonLightTest, YearIsTheSumOrMeanOfItsDays) {
    Paint(EastHalf);
    TSeasonSettings s = Growing();
    s.Start = {1, 1};
    s.End = {12, 31};
    const TSeasonFigures f = Run(s);
    ASSERT_EQ(Result.Days.size(), 365u);
    // Minutes add up over the period, while radiation figures are daily means, hence the division
    // by 365 for those only.
    int32_t minutes = 0;
    int32_t open = 0;
    double extra = 0.0, dir = 0.0, dif = 0.0, tot = 0.0, transDif = 0.0, transDir = 0.0;
    for (const TSeasonDayFigures& d : Result.Days) {
        minutes += d.Figures.SunMinutes;
        open += d.Figures.PenetrationMinutes;
        extra += d.Figures.Extra / 365.0;
        dir += d.Figures.AboveDir / 365.0;
        dif += d.Figures.AboveDif / 365.0;
        tot += d.Figures.AboveTot / 365.0;
        transDif += d.Figures.TransDif / 365.0;
        transDir += d.Figures.TransDir / 365.0;
    }
    EXPECT_EQ(f.SunMinutes, minutes);
    EXPECT_EQ(f.PenetrationMinutes, open);
    EXPECT_NEAR(f.Extra, extra, 1e-9);
    EXPECT_NEAR(f.AboveDir, dir, 1e-9);
    EXPECT_NEAR(f.AboveDif, dif, 1e-9);
    EXPECT_NEAR(f.AboveTot, tot, 1e-9);
    EXPECT_NEAR(f.TransDif, transDif, 1e-9);
    // The period spreads its direct light by its own weights, not the days'.
    EXPECT_GT(std::fabs(f.TransDir - transDir), 1e-6);
}

TEST_F(SeasonLightTest, SunPointsOutsideTheCircleSeeNoCell) {
    // A web whose circle lies far off the picture: no cell has a pixel and
    // every sun point is off the photograph, so it penetrates.
    Paint([](int, int) { return true; });
    // The circle begins at 4900, far beyond the last pixel at 299. Sample has to follow, as Cells
    // still holds the openness of the old web.
    Grid.SetGridLoc({5000, 5000, 100, 0.0});
    Sample();
    const TSeasonFigures f = Run(Growing());
    EXPECT_EQ(f.PenetrationMinutes, f.SunMinutes);
    // Penetration is read from the picture and transmitted light from the cells, so all minutes
    // can penetrate while no light is counted.
    EXPECT_EQ(f.DirPct, 0.0);
    EXPECT_EQ(f.TransTot, 0.0);
}

// A minute whose sun point is on an unknown pixel neither penetrates nor is
// blocked. Over an all-sky picture every other minute penetrates, and the
// masked east half holds exactly the minutes that penetrate when only the
// east half is sky. Under OutsideUnknown the points off the picture are
// unknown instead of sky.
TEST_F(SeasonLightTest, MinutesOnUnknownPixelsAreCountedApart) {
    // Taken before the second Paint, which overwrites the picture; the copy in east survives it.
    Paint(EastHalf);
    const TSeasonFigures east = Run(Growing());
    EXPECT_EQ(east.UnknownMinutes, 0);

    Paint([](int, int) { return true; });
    TPixelMask mask;
    mask.Reset(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (EastHalf(x, y))
                mask.Mark(x, y);
    TSampleRule rule;
    // The rule only points to the mask, so mask has to outlive the calls that use the rule.
    rule.Mask = &mask;
    Grid.SampleCells(Image, Cells, rule);
    Sun.Prepare(Growing());
    // Called directly because Run passes no rule. The site factor is a plain 1.0, as only minute
    // counts are checked here.
    ComputeSeasonLight(Sun, Growing(), Grid, Cells, Image, 1.0, Result, rule);
    const TSeasonFigures masked = Result.Period;
    EXPECT_EQ(masked.SunMinutes, east.SunMinutes);
    EXPECT_EQ(masked.UnknownMinutes, east.PenetrationMinutes);
    // What the mask leaves is all sky, so no minute is blocked and the two counts make up the
    // whole.
    EXPECT_EQ(masked.PenetrationMinutes + masked.UnknownMinutes, masked.SunMinutes);
    int32_t unknownDays = 0;
    for (const TSeasonDayFigures& d : Result.Days)
        unknownDays += d.Figures.UnknownMinutes;
    EXPECT_EQ(unknownDays, masked.UnknownMinutes);

    // A web that reaches beyond the picture's top and bottom.
    Grid.SetGridLoc({150, 150, 200, 0.0});
    TSampleRule outside;
    for (bool unknown : {false, true}) {
        outside.OutsideUnknown = unknown;
        Grid.SampleCells(Image, Cells, outside);
        ComputeSeasonLight(Sun, Growing(), Grid, Cells, Image, 1.0, Result, outside);
        const TSeasonFigures f = Result.Period;
        // Checks both ways: unknown minutes must appear under the rule and must be absent without
        // it.
        EXPECT_EQ(f.UnknownMinutes > 0, unknown);
        EXPECT_EQ(f.PenetrationMinutes + f.UnknownMinutes, f.SunMinutes);
    }
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// One projection carried through webs that change one thing at a time gives
// the web's own image point for every minute.
TEST(SeasonProjectionTest, KeptTablesGiveTheWebsPoints) {
    TSeasonSettings s;
    s.Latitude = -12.5;
    s.Start = {1, 1};
    s.End = {12, 31};
    TSeasonSun sun;
    sun.Prepare(s);
    TSeasonProjection projection;
    TGrid grid;
    struct TWeb {
        TGridLoc Loc;
        int32_t Lens;
    };
    // The steps move the centre, then change the radius, the north and the lens. The last web
    // changes all of them at once, with a centre off the picture and a north beyond 360.
    const TWeb webs[] = {{{1000, 800, 700, 30.0}, 0},   {{1040, 790, 700, 30.0}, 0},
                         {{1040, 790, 650, 30.0}, 0},   {{1040, 790, 650, -117.3}, 0},
                         {{1040, 790, 650, -117.3}, 1}, {{-20, 5, 3000, 400.0}, 2}};
    for (const TWeb& web : webs) {
        grid.SetGridLoc(web.Loc);
        grid.SetLensType(web.Lens);
        // The same projection object is updated throughout, so a table wrongly kept from the web
        // before would show as a wrong point.
        projection.Update(sun, grid);
        const auto directions = sun.Directions();
        for (size_t i = 0; i < directions.size(); ++i) {
            int32_t x = 0, y = 0, px = 0, py = 0;
            grid.DirectionToPoint(directions[i], x, y);
            projection.PointOf(i, web.Loc, px, py);
            // Pixels must match exactly; ASSERT stops at the first bad minute instead of reporting
            // thousands.
            ASSERT_EQ(px, x) << i;
            ASSERT_EQ(py, y) << i;
        }
    }
    // Another period in the same table object: the projection starts anew.
    s.Start = s.End = {6, 21};
    sun.Prepare(s);
    projection.Update(sun, grid);
    int32_t x = 0, y = 0, px = 0, py = 0;
    // Minute 300 exists, as the sun is up for about 11 hours on 21 June at 12.5 degrees south.
    grid.DirectionToPoint(sun.Directions()[300], x, y);
    projection.PointOf(300, grid.GetGridLoc(), px, py);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y);
}

} // namespace
} // namespace zv
