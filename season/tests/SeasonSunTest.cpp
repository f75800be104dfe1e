// SPDX-License-Identifier: MIT
#include "season/SeasonSun.h"

#include "sun/uSolarTrack.h"
#include "sun/uSunInfo.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv {
namespace {

// Checks the sun table of a season, from the day formulas and day counts to the minutes,
// directions and beam weights. Most tests build settings with Period, prepare a TSeasonSun and
// look at its days or minutes. The solar track serves as an independent reference for the
// directions, both with its own declination and with the season's. Preparing one table twice shows
// which parts a change of atmosphere leaves alone.
TSeasonSettings Period(double latitude, TSeasonDate start, TSeasonDate end) {
    TSeasonSettings s;
    s.Latitude = latitude;
    s.Start = start;
    s.End = end;
    return s;
}

// Minutes the sun panel's day track hands out for the day.
size_t DayTrackMinutes(double latitude, int month, int day) {
    TSunInfo info;
    info.Latitude = latitude;
    info.Month = month;
    info.Day = day;
    TSolarTrack track;
    TTrackPoint p;
    size_t n = 0;
    // Started without a declination, so the track uses its own. The first point with a zenith
    // above 90 marks the end and is not counted.
    track.Start(info);
    for (track.Next(p); p.Direction.Zenith <= 90.0; track.Next(p))
        ++n;
    return n;
}

TEST(SeasonSunTest, SpencerTermsAtTheYearsEnds) {
    // Day 1: Gamma 0, so every sine term vanishes.
    EXPECT_DOUBLE_EQ(SpencerEccentricity(1), 1.000110 + 0.034221 + 0.000719);
    EXPECT_NEAR(SpencerDeclination(1), -23.06, 0.01);
    EXPECT_NEAR(SpencerDeclination(172), 23.45, 0.01); // 21 June
    // Day 182 is 1 July, close to the earth's greatest distance from the sun, where the factor is
    // near its lowest.
    EXPECT_NEAR(SpencerEccentricity(182), 0.967, 0.001);
}

struct TDaysCase {
    TSeasonDate Start;
    TSeasonDate End;
    int32_t Days;
};

void PrintTo(const TDaysCase& c, std::ostream* os) {
    *os << c.Start.Month << "-" << c.Start.Day << " to " << c.End.Month << "-" << c.End.Day;
}

class SeasonDaysTest : public testing::TestWithParam<TDaysCase> {};

TEST_P(SeasonDaysTest, CountsBothEndsAndRunsOverTheYearsEnd) {
    const TDaysCase& c = GetParam();
    EXPECT_EQ(SeasonDayCount(c.Start, c.End), c.Days);
    TSeasonSun sun;
    sun.Prepare(Period(45.0, c.Start, c.End));
    // ASSERT, because front and back of an empty span are undefined.
    ASSERT_EQ(sun.Days().size(), size_t(c.Days));
    EXPECT_EQ(sun.Days().front().Month, c.Start.Month);
    EXPECT_EQ(sun.Days().front().Day, c.Start.Day);
    EXPECT_EQ(sun.Days().back().Month, c.End.Month);
    EXPECT_EQ(sun.Days().back().Day, c.End.Day);
}

// 1 November to 31 March is 30 + 31 + 31 + 28 + 31 = 151 days. 28 February to 1 March counts 2, as
// the season's year has no 29 February.
INSTANTIATE_TEST_SUITE_P(
    Periods, SeasonDaysTest,
    testing::Values(TDaysCase{{1, 1}, {12, 31}, 365}, TDaysCase{{5, 1}, {10, 31}, 184},
                    TDaysCase{{11, 1}, {3, 31}, 151}, TDaysCase{{6, 21}, {6, 21}, 1},
                    TDaysCase{{12, 31}, {1, 1}, 2}, TDaysCase{{2, 28}, {3, 1}, 2}));

struct TMinutesCase {
    double Latitude;
    int32_t Month;
    int32_t Day;
    size_t Minutes;
};

void PrintTo(const TMinutesCase& c, std::ostream* os) {
    *os << c.Latitude << " on " << c.Month << "-" << c.Day;
}

class SeasonMinutesTest : public testing::TestWithParam<TMinutesCase> {};

TEST_P(SeasonMinutesTest, SunriseToSunsetIncludedOrTheWholeDay) {
    const TMinutesCase& c = GetParam();
    TSeasonSun sun;
    sun.Prepare(Period(c.Latitude, {c.Month, c.Day}, {c.Month, c.Day}));
    ASSERT_EQ(sun.Days().size(), 1u);
    EXPECT_EQ(sun.Days()[0].MinuteCount, c.Minutes);
    // In the polar night cases the span is empty and the loop checks nothing.
    for (const TPolar& d : sun.DirectionsOf(sun.Days()[0]))
        EXPECT_LE(d.Zenith, 90.0);
}

// Polar day: 0:00 to 23:59; polar night: none; at the equator the truncated
// times 6:00 and 17:59 give 6:01 to 17:59.
INSTANTIATE_TEST_SUITE_P(Days, SeasonMinutesTest,
                         testing::Values(TMinutesCase{70.0, 6, 21, 1440},
                                         TMinutesCase{70.0, 12, 21, 0},
                                         TMinutesCase{-70.0, 12, 21, 1440},
                                         TMinutesCase{0.0, 3, 21, 719},
                                         TMinutesCase{89.9, 3, 1, 0}));

TEST(SeasonSunTest, TheDayTracksMinutesAndItsSunsetMinute) {
    // With the season's declination, the day track hands out the same minutes
    // and positions but for the last, the truncated sunset time.
    TSeasonSun sun;
    sun.Prepare(Period(35.5, {1, 1}, {12, 31}));
    TSolarTrack track;
    TSunInfo info;
    info.Latitude = 35.5;
    for (const TSeasonDay& day : sun.Days()) {
        info.Month = day.Month;
        info.Day = day.Day;
        // Passing the day's declination is what makes exact comparison possible; the track's own
        // would give slightly different positions.
        track.Start(info, day.Declination);
        const auto directions = sun.DirectionsOf(day);
        size_t n = 0;
        TTrackPoint p;
        for (track.Next(p); p.Direction.Zenith <= 90.0; track.Next(p), ++n) {
            // Guards the index below: without it a table that is too short would be read past its
            // end.
            ASSERT_LT(n, directions.size());
            ASSERT_EQ(directions[n].Zenith, p.Direction.Zenith);
            ASSERT_EQ(directions[n].Azimuth, p.Direction.Azimuth);
        }
        // The table has one minute more than the track hands out, the sunset minute itself.
        ASSERT_EQ(directions.size(), n + 1) << day.Month << "-" << day.Day;
        TPolar sunset;
        track.SunPosition(p.Hour, p.Minute, sunset); // p: the end time, not handed out
        EXPECT_EQ(directions.back().Zenith, sunset.Zenith);
        EXPECT_LE(sunset.Zenith, 90.0);
    }
    // The sun panel's own track stays as it was: 718 minutes on 20 September.
    EXPECT_EQ(DayTrackMinutes(35.5, 9, 20), 718u);
}

TEST(SeasonSunTest, WeightsFollowTheAtmosphereAndKeepThePositions) {
    TSeasonSettings s = Period(45.0, {5, 1}, {5, 3});
    TSeasonSun sun;
    sun.Prepare(s);
    // A copy, since BeamWeights is a view of the table and the second Prepare replaces the
    // weights.
    const std::vector<double> clear(sun.BeamWeights().begin(), sun.BeamWeights().end());
    const TPolar* positions = sun.Directions().data();
    s.Transmissivity = 0.5;
    s.Elevation = 2000.0;
    sun.Prepare(s);
    // The same address shows that the directions were left in place and not built into new
    // storage.
    EXPECT_EQ(sun.Directions().data(), positions);
    ASSERT_EQ(sun.BeamWeights().size(), clear.size());
    for (size_t i = 0; i < clear.size(); ++i) {
        // The two changes pull in opposite directions: a lower transmissivity cuts the weight,
        // while thinner air at 2000 m shortens the path and raises it. The transmissivity has to
        // win at each minute.
        EXPECT_LT(sun.BeamWeights()[i], clear[i]);
        EXPECT_GT(sun.BeamWeights()[i], 0.0);
    }
}

TEST(SeasonSunTest, AirMassIsOneOverheadAtSeaLevelAndFallsWithHeight) {
    EXPECT_NEAR(RelativeAirMass(0.0, 1.0, PressureRatio(0.0)), 1.0, 1e-3);
    EXPECT_DOUBLE_EQ(PressureRatio(0.0), 1.0);
    EXPECT_LT(PressureRatio(3000.0), 0.7);
    // At the horizon 1 / cos Z would be infinite; the formula stays finite, near 38.
    EXPECT_NEAR(RelativeAirMass(90.0, 0.0, 1.0), 38.0, 0.2);
}

} // namespace
} // namespace zv
