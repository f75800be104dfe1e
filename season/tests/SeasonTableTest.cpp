// SPDX-License-Identifier: MIT
#include "season/SeasonTable.h"

#include "season/SeasonSettings.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

// Checks the text of the season tables and the range check on season settings. Sample gives one
// fixed set of figures, which the first three tests send through the column, block and day-line
// writers and compare with text written out in full, so a changed order, separator or rounding
// shows up at once. The settings cases each change a default TSeasonSettings, pass it to
// CheckSeasonSettings and compare the field it reports, if there is one. The last test checks the
// beam fraction at chosen points.
TSeasonFigures Sample() {
    TSeasonFigures f;
    f.SunMinutes = 1234;
    f.PenetrationMinutes = 56;
    f.Extra = 321.2656;
    f.AboveDir = 21.285;
    f.AboveDif = 12.5;
    f.AboveTot = 33.7856;
    f.TransDir = 1.005;
    f.TransDif = 2.125;
    f.TransTot = 3.13;
    f.DirPct = 4.75;
    f.DifPct = 16.0;
    f.TotPct = kSeasonNA;
    return f;
}

// Of the two ties, only 2.125 tells the rounding rules apart: half to even would give 2.12, while
// 4.75 becomes 4.8 under both.
TEST(SeasonTableTest, ColumnsRoundHalfAwayAndGiveNA) {
    EXPECT_EQ(SeasonColumnNames("season_").front(), "season_extra");
    EXPECT_EQ(SeasonColumnNames("season_").back(), "season_penetration_minutes");
    // Without a number of decimals the light columns get two, the percentages one and the minutes
    // none. The list follows the column order by position, so index 7 is dir_pct and index 10
    // sun_minutes.
    const std::vector<std::string> expected = {"321.27", "21.29", "12.50", "33.79", "1.00", "2.13",
                                               "3.13",   "4.8",   "16.0",  "NA",    "1234", "56"};
    // 1.005 lies below its decimal value in binary; 2.125 and 4.75 are ties.
    EXPECT_EQ(SeasonColumnValues(Sample(), std::nullopt, '.'), expected);
    // A given number of decimals replaces both defaults, so 4.75 becomes "4,750", but the minutes
    // stay whole.
    const std::vector<std::string> three = SeasonColumnValues(Sample(), 3, ',');
    EXPECT_EQ(three[0], "321,266");
    EXPECT_EQ(three[7], "4,750");
    EXPECT_EQ(three[10], "1234");
}

TEST(SeasonTableTest, BlockHasHeaderAndOneLine) {
    EXPECT_EQ(SeasonBlock(Sample(), '.'),
              "extra\tabove_dir\tabove_dif\tabove_tot\ttrans_dir\ttrans_dif\ttrans_tot\tdir_pct\t"
              "dif_pct\ttot_pct\tsun_minutes\tpenetration_minutes\r\n"
              "321.27\t21.29\t12.50\t33.79\t1.00\t2.13\t3.13\t4.8\t16.0\tNA\t1234\t56\r\n");
    // Where pixels may be unknown, their minutes close both lines.
    TSeasonFigures unknown = Sample();
    // The count alone adds no column; the third argument, true below, does that for the header and
    // the values together.
    unknown.UnknownMinutes = 78;
    EXPECT_EQ(SeasonBlock(unknown, ',', true),
              "extra\tabove_dir\tabove_dif\tabove_tot\ttrans_dir\ttrans_dif\ttrans_tot\tdir_pct\t"
              "dif_pct\ttot_pct\tsun_minutes\tpenetration_minutes\tunknown_minutes\r\n"
              "321,27\t21,29\t12,50\t33,79\t1,00\t2,13\t3,13\t4,8\t16,0\tNA\t1234\t56\t78\r\n");
}

TEST(SeasonTableTest, DayLinesFollowTheHeader) {
    TSeasonResult r;
    // 31 December goes in before 1 January, as in a season that runs over the new year. The lines
    // must keep the order of Days; sorting by day of year would swap them.
    r.Days.push_back({12, 31, 365, Sample()});
    TSeasonFigures dark;
    // The day lines end at dir_pct, so this 10.0 must not appear in them. The untouched DirPct
    // comes out as "NA", while the other untouched figures come out as zeros.
    dark.DifPct = 10.0;
    r.Days.push_back({1, 1, 1, dark});
    const std::vector<std::string> lines = SeasonDayLines(r, std::nullopt);
    // Stops the test here on a wrong count, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "month\tday\tday_of_year\tsun_minutes\tpenetration_minutes\textra\t"
              "above_dir\tabove_dif\tabove_tot\ttrans_dir\ttrans_dif\ttrans_tot\tdir_pct");
    EXPECT_EQ(lines[1],
              "12\t31\t365\t1234\t56\t321.27\t21.29\t12.50\t33.79\t1.00\t2.13\t3.13\t4.8");
    EXPECT_EQ(lines[2], "1\t1\t1\t0\t0\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\tNA");
    // Where pixels may be unknown, their minutes follow the penetrating ones.
    r.Days[0].Figures.UnknownMinutes = 78;
    const std::vector<std::string> unknown = SeasonDayLines(r, std::nullopt, true);
    ASSERT_EQ(unknown.size(), 3u);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // line starts with this text.
    EXPECT_EQ(unknown[0].rfind("month\tday\tday_of_year\tsun_minutes\tpenetration_minutes\t"
                               "unknown_minutes\textra\t",
                               0),
              0u);
    EXPECT_EQ(unknown[1].rfind("12\t31\t365\t1234\t56\t78\t321.27\t", 0), 0u);
}

// Name also becomes part of the test's name, so it must be unique and hold only letters and
// digits. An empty Field means that the changed settings must be accepted.
struct TProblemCase {
    const char* Name;
    std::function<void(TSeasonSettings&)> Change;
    std::optional<TSeasonField> Field;
};

void PrintTo(const TProblemCase& c, std::ostream* os) {
    *os << c.Name;
}

class SeasonSettingsTest : public testing::TestWithParam<TProblemCase> {};

TEST_P(SeasonSettingsTest, NamesTheSettingOutOfRange) {
    TSeasonSettings s;
    GetParam().Change(s);
    const auto problem = CheckSeasonSettings(s);
    // Ends the test when only one side has a field, so that Field holds a value wherever it is
    // dereferenced below.
    ASSERT_EQ(problem.has_value(), GetParam().Field.has_value());
    if (problem) {
        EXPECT_EQ(problem->Field, *GetParam().Field);
    }
}

// Comparisons with NaN are false, so a check that only asks whether a value is below or above its
// limits would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonSettingsTest,
    testing::Values(
        TProblemCase{"Defaults", [](TSeasonSettings&) {}, std::nullopt},
        TProblemCase{"Limits",
                     [](TSeasonSettings& s) {
                         // Values that must still pass. With the refused cases below they enclose
                         // the limits: a latitude of 89.9 degrees either way is meant to fit and
                         // 89.95 not, a Kt of 1.0 fits and 0.0 does not.
                         s.Latitude = -89.9;
                         s.Kt = 1.0;
                         s.BeamFraction = 0.0;
                         s.Elevation = 9000.0;
                     },
                     std::nullopt},
        TProblemCase{"Latitude", [](TSeasonSettings& s) { s.Latitude = 89.95; },
                     TSeasonField::Latitude},
        TProblemCase{"LatitudeNaN", [](TSeasonSettings& s) { s.Latitude = kNaN; },
                     TSeasonField::Latitude},
        TProblemCase{"Feb29",
                     [](TSeasonSettings& s) {
                         // Refused although leap years have this day: the season's calendar has
                         // 365 days.
                         s.Start = {2, 29};
                     },
                     TSeasonField::Start},
        TProblemCase{"Month13",
                     [](TSeasonSettings& s) {
                         s.End = {13, 1};
                     },
                     TSeasonField::End},
        TProblemCase{"KtZero", [](TSeasonSettings& s) { s.Kt = 0.0; }, TSeasonField::Kt},
        TProblemCase{"KtBig", [](TSeasonSettings& s) { s.Kt = 1.5; }, TSeasonField::Kt},
        TProblemCase{"Beam", [](TSeasonSettings& s) { s.BeamFraction = -0.1; },
                     TSeasonField::BeamFraction},
        TProblemCase{"BeamFromKt",
                     [](TSeasonSettings& s) {
                         // With BeamFromKt set, the stored fraction is not held to its range, so
                         // even NaN must pass.
                         s.BeamFraction = kNaN;
                         s.BeamFromKt = true;
                     },
                     std::nullopt},
        TProblemCase{"Spectral", [](TSeasonSettings& s) { s.SpectralFraction = 0.0; },
                     TSeasonField::SpectralFraction},
        TProblemCase{"Tau", [](TSeasonSettings& s) { s.Transmissivity = kInf; },
                     TSeasonField::Transmissivity},
        TProblemCase{"Elevation", [](TSeasonSettings& s) { s.Elevation = -501.0; },
                     TSeasonField::Elevation},
        TProblemCase{"SolarConstant", [](TSeasonSettings& s) { s.SolarConstant = 0.0; },
                     TSeasonField::SolarConstant},
        TProblemCase{"SolarConstantInf", [](TSeasonSettings& s) { s.SolarConstant = kInf; },
                     TSeasonField::SolarConstant},
        TProblemCase{"SolarConstantHuge", [](TSeasonSettings& s) { s.SolarConstant = 1e308; },
                     TSeasonField::SolarConstant}),
    [](const testing::TestParamInfo<TProblemCase>& info) { return std::string(info.param.Name); });

// One point for each range of the formula; at 0.2 the expected value is 2.3 * 0.13 * 0.13 =
// 0.03887.
TEST(SeasonSettingsTest, SpittersBeamFractionByRange) {
    EXPECT_DOUBLE_EQ(SpittersBeamFraction(0.05), 0.0);
    EXPECT_NEAR(SpittersBeamFraction(0.2), 2.3 * 0.13 * 0.13, 1e-15);
    EXPECT_NEAR(SpittersBeamFraction(0.5), 0.4, 1e-15);
    EXPECT_DOUBLE_EQ(SpittersBeamFraction(0.75), 0.77);
    // The formula changes at 0.35, where the quadratic part reaches 2.3 * 0.28 * 0.28 = 0.18032.
    // The wide tolerance allows a small step there but no real gap.
    EXPECT_NEAR(SpittersBeamFraction(0.35 - 1e-12), SpittersBeamFraction(0.35), 2e-3);
}

} // namespace
} // namespace zv
