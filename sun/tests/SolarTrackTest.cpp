// SPDX-License-Identifier: MIT
#include "sun/uSolarTrack.h"

#include "sun/uSunInfo.h"

#include "TestDays.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace zv {
namespace {

using test::Day;

// Every point handed out before the end-of-day point, as the callers take them.
std::vector<TTrackPoint> Track(const TSunInfo& info) {
    // Start keeps the address of info and not a copy. A temporary passed in by a test is still
    // valid here, because it lives until the full expression that calls Track ends.
    TSolarTrack track;
    track.Start(info);
    std::vector<TTrackPoint> points;
    TTrackPoint p;
    track.Next(p);
    // The end-of-day point is told apart only by its zenith of 99, so one Next must run before the
    // first test and one after each stored point. The check after the loop proves that it stopped
    // on that mark and not on some other angle above 90.
    while (p.Direction.Zenith <= 90.0) {
        points.push_back(p);
        track.Next(p);
    }
    EXPECT_EQ(p.Direction.Zenith, TSolarTrack::kEndOfDayZenith);
    return points;
}

// 1 March is 59 days before the month plus 1, and 20 September is 243 plus 20. The other tests
// rely on that 263 as the day number of their default day.
TEST(SolarTrack, DayOfYearAddsDaysBeforeTheMonth) {
    EXPECT_EQ(TSolarTrack::DayOfYear(1, 1), 1);
    EXPECT_EQ(TSolarTrack::DayOfYear(3, 1), 60);
    EXPECT_EQ(TSolarTrack::DayOfYear(9, 20), 263);
    EXPECT_EQ(TSolarTrack::DayOfYear(12, 31), 365);
}

// The smallest int32_t month proves that the range check comes before the subtraction of 1, which
// would overflow. In the last case 334 is added to the largest day, and the sum stays at the
// int32_t maximum instead of wrapping.
TEST(SolarTrack, DayOfYearOfMonthOutsideCalendarIsTheDayAlone) {
    EXPECT_EQ(TSolarTrack::DayOfYear(0, 5), 5);
    EXPECT_EQ(TSolarTrack::DayOfYear(13, 5), 5);
    EXPECT_EQ(TSolarTrack::DayOfYear(-2147483647 - 1, 7), 7);
    EXPECT_EQ(TSolarTrack::DayOfYear(12, 2147483647), 2147483647);
}

// Day 263 gives (263 + 11) / 365 * 360 = 270.25 degrees, just past the zero of the cosine, hence
// the small negative value. Day 354 gives exactly 360 degrees and so the full -23.44.
TEST(SolarTrack, DeclinationFollowsTheYear) {
    // Tolerances: the values are quoted to two decimals.
    EXPECT_NEAR(TSolarTrack::CalcDeclination(263), -0.10, 0.01);
    EXPECT_NEAR(TSolarTrack::CalcDeclination(354), -23.44, 0.01);
    EXPECT_NEAR(TSolarTrack::CalcDeclination(172), 23.44, 0.01);
    // Compared without tolerance, so a reordering of the arithmetic that changes even the last bit
    // fails here.
    EXPECT_EQ(TSolarTrack::CalcDeclination(354), CosDeg(365.0 / 365.0 * 360.0) * -23.44);
}

// Morning angles are positive and afternoon angles negative: 18:00 is 1080 - 720 = 360 minutes
// after noon, divided by 4 and negated. Noon comes out as negative zero, which still compares
// equal to 0.0.
TEST(SolarTrack, HourAngleIsFifteenDegreesPerHourFromNoon) {
    EXPECT_EQ(TSolarTrack::HourAngleAt(6, 0), 90.0);
    EXPECT_EQ(TSolarTrack::HourAngleAt(12, 0), 0.0);
    EXPECT_EQ(TSolarTrack::HourAngleAt(18, 0), -90.0);
    EXPECT_EQ(TSolarTrack::HourAngleAt(12, 1), -0.25);
}

// Both 180 and -180 must read as 24:00, never 0:00, because Start recognises a day without sunset
// by exactly that clock time.
TEST(SolarTrack, ClockTimeOfHourAngleTruncates) {
    EXPECT_EQ(TSolarTrack::ClockHour(180.0), 24);
    EXPECT_EQ(TSolarTrack::ClockMinute(180.0), 0);
    EXPECT_EQ(TSolarTrack::ClockHour(-180.0), 24);
    EXPECT_EQ(TSolarTrack::ClockMinute(-180.0), 0);
    EXPECT_EQ(TSolarTrack::ClockHour(0.0), 12);
    EXPECT_EQ(TSolarTrack::ClockMinute(0.0), 0);
    // 0.2 degrees before noon is 11:59.2, not 11:59 rounded up to 12:00.
    EXPECT_EQ(TSolarTrack::ClockHour(0.2), 11);
    // 180 - 0.2 = 179.8 degrees is 11 whole hours (165 degrees) and 14.8 degrees more; times 4
    // that is 59.2 minutes, cut to 59.
    EXPECT_EQ(TSolarTrack::ClockMinute(0.2), 59);
    EXPECT_EQ(TSolarTrack::ClockHour(-0.2), 12);
    EXPECT_EQ(TSolarTrack::ClockMinute(-0.2), 0);
    // Just below 90 degrees is 6:00.04, still 6:00.
    EXPECT_EQ(TSolarTrack::ClockHour(89.99), 6);
    EXPECT_EQ(TSolarTrack::ClockMinute(89.99), 0);
}

// One day with the points expected from it. Minutes counts both ends, so it must equal last -
// first + 1: 6:01 to 17:58 is 1078 - 361 + 1 = 718.
struct TDayCase {
    const char* Name;
    int32_t Month;
    int32_t Day;
    double Latitude;
    size_t Minutes;
    int32_t FirstHour, FirstMinute, LastHour, LastMinute;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TDayCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TDayCase& c, std::ostream* os) {
    *os << c.Name;
}

class SolarTrackDay : public testing::TestWithParam<TDayCase> {};

// For 21 June at 35.5 degrees the sunrise angle is about 108.0, which truncates to 4:47, and the
// sunset truncates to 19:12. Neither of these minutes is handed out, so the points run from 4:48
// to 19:11.
TEST_P(SolarTrackDay, HandsOutTheMinutesStrictlyBetweenTruncatedSunriseAndSunset) {
    const TDayCase& c = GetParam();
    const std::vector<TTrackPoint> points = Track(Day(c.Month, c.Day, c.Latitude));
    // This has to be an ASSERT: with an empty track, front() and back() below would be undefined.
    ASSERT_EQ(points.size(), c.Minutes);
    EXPECT_EQ(points.front().Hour, c.FirstHour);
    EXPECT_EQ(points.front().Minute, c.FirstMinute);
    EXPECT_EQ(points.back().Hour, c.LastHour);
    EXPECT_EQ(points.back().Minute, c.LastMinute);
    // Comparing minutes of the day lets the step from 59 to the next hour count as one minute like
    // the others.
    for (size_t i = 1; i < points.size(); ++i) {
        const int32_t previous = points[i - 1].Hour * 60 + points[i - 1].Minute;
        EXPECT_EQ(points[i].Hour * 60 + points[i].Minute, previous + 1);
    }
    // Stricter than the loop in Track, which would also let a zenith of exactly 90 through.
    for (const TTrackPoint& p : points) {
        EXPECT_LT(p.Direction.Zenith, 90.0);
        EXPECT_GE(p.Direction.Azimuth, -180.0);
        EXPECT_LE(p.Direction.Azimuth, 180.0);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so a minus sign is
// spelled out and the decimal point becomes an underscore. Names must also be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(
    Days, SolarTrackDay,
    testing::Values(TDayCase{"Lat35_5_20Sep", 9, 20, 35.5, 718, 6, 1, 17, 58},
                    TDayCase{"Lat35_5_21Jun", 6, 21, 35.5, 864, 4, 48, 19, 11},
                    TDayCase{"Lat35_5_21Dec", 12, 21, 35.5, 574, 7, 13, 16, 46},
                    TDayCase{"Equator_20Sep", 9, 20, 0.0, 718, 6, 1, 17, 58},
                    TDayCase{"Equator_21Jun", 6, 21, 0.0, 718, 6, 1, 17, 58},
                    TDayCase{"LatMinus35_5_21Dec", 12, 21, -35.5, 864, 4, 48, 19, 11},
                    TDayCase{"Lat70_21Jun_PolarDay", 6, 21, 70.0, 1439, 0, 1, 23, 59},
                    TDayCase{"LatMinus70_21Dec_PolarDay", 12, 21, -70.0, 1439, 0, 1, 23, 59}),
    [](const testing::TestParamInfo<TDayCase>& info) { return std::string(info.param.Name); });

// The first point, 6:01, has an hour angle of 89.75 and the last, 17:58, one of -89.5. So close to
// the equinox the azimuth stays within a degree of due east and due west.
TEST(SolarTrack, DefaultDayStartsJustAfterSunriseInTheEast) {
    const std::vector<TTrackPoint> points = Track(Day(9, 20, 35.5));
    const TPolar first = points.front().Direction;
    EXPECT_LT(first.Zenith, 90.0);
    EXPECT_GT(first.Zenith, 89.0);
    EXPECT_LT(first.Azimuth, 90.0);
    EXPECT_GT(first.Azimuth, 89.0);
    const TPolar last = points.back().Direction;
    EXPECT_LT(last.Azimuth, -89.0);
    EXPECT_GT(last.Azimuth, -90.0);
}

// Azimuth counts from south, so a value between 0 and 90 lies south of east; the mirrored negative
// range lies south of west.
TEST(SolarTrack, SouthernSummerSunRisesSouthOfEast) {
    const std::vector<TTrackPoint> points = Track(Day(12, 21, -35.5));
    EXPECT_GT(points.front().Direction.Azimuth, 0.0);
    EXPECT_LT(points.front().Direction.Azimuth, 90.0);
    EXPECT_GT(points.back().Direction.Azimuth, -90.0);
    EXPECT_LT(points.back().Direction.Azimuth, 0.0);
}

// The points at 0:01 and 23:59 have hour angles of 179.75 and -179.75, so the azimuth approaches
// north from both sides of the jump between 180 and -180.
TEST(SolarTrack, PolarDayMidnightSunStandsInTheNorth) {
    const std::vector<TTrackPoint> points = Track(Day(6, 21, 70.0));
    EXPECT_GT(points.front().Direction.Azimuth, 179.0);
    EXPECT_LT(points.back().Direction.Azimuth, -179.0);
}

// Sunrise and sunset both fall on 12:00. Start steps one minute past sunrise to 12:01, which is
// already beyond the end, so the very first Next returns the end mark.
TEST(SolarTrack, PolarNightFirstPointIsAlreadyTheEndOfDay) {
    const TSunInfo info = Day(12, 21, 70.0);
    TSolarTrack track;
    track.Start(info);
    EXPECT_EQ(track.SunriseHourAngle(), 0.0);
    TTrackPoint p;
    track.Next(p);
    EXPECT_EQ(p.Direction.Zenith, 99.0);
    EXPECT_EQ(p.Hour, 12);
    EXPECT_EQ(p.Minute, 1);
}

// At latitude 70 the noon altitude in June is 90 - 70 + 23.44 = 43.44, so the sun stays up; at -70
// it is 20 - 23.44 = -3.44, so it stays down.
TEST(SolarTrack, PolarRuleFollowsNoonAltitude) {
    TSolarTrack track;
    const TSunInfo summer = Day(6, 21, 70.0);
    track.Start(summer);
    EXPECT_GT(track.NoonAltitude(), 0.0);
    EXPECT_EQ(track.SunriseHourAngle(), 180.0);
    EXPECT_EQ(track.SunsetHourAngle(), -180.0);
    const TSunInfo southernWinter = Day(6, 21, -70.0);
    track.Start(southernWinter);
    EXPECT_LT(track.NoonAltitude(), 0.0);
    EXPECT_EQ(track.SunriseHourAngle(), 0.0);
}

// At latitude 0 the tangent is zero and the declination drops out. ArcCosDeg(0.0) falls slightly
// short of 90, and this matters: the sunset truncates to 17:59, whereas exactly 90 would give
// 18:00 and one more point.
TEST(SolarTrack, EquatorSunriseHourAngleIsJustBelowNinety) {
    const TSunInfo info = Day(3, 8, 0.0);
    TSolarTrack track;
    track.Start(info);
    EXPECT_EQ(track.SunriseHourAngle(), ArcCosDeg(0.0));
    EXPECT_LT(track.SunriseHourAngle(), 90.0);
    EXPECT_EQ(track.SunsetHourAngle(), -ArcCosDeg(0.0));
}

// The 100 steps leave the clock in the middle of the winter day, so the 6:01 can only come from
// Start setting it anew.
TEST(SolarTrack, StartAgainRestartsWithTheOtherDay) {
    TSolarTrack track;
    const TSunInfo winter = Day(12, 21, 35.5);
    const TSunInfo autumn = Day(9, 20, 35.5);
    track.Start(winter);
    TTrackPoint p;
    for (int i = 0; i < 100; ++i)
        track.Next(p);
    track.Start(autumn);
    track.Next(p);
    EXPECT_EQ(p.Hour, 6);
    EXPECT_EQ(p.Minute, 1);
}

// The hour angle at noon is negative zero, which still passes the h >= 0 test and takes the
// positive branch. The latitudes stop short of the poles, where the azimuth formula would divide
// by a vanishing cosine.
TEST(SolarTrack, NoonAzimuthIsNeverNegative) {
    TSolarTrack track;
    for (int month = 1; month <= 12; ++month) {
        for (double latitude = -89.9; latitude <= 89.9; latitude += 0.7) {
            const TSunInfo info = Day(month, 8, latitude);
            track.Start(info);
            TPolar noon;
            track.SunPosition(12, 0, noon);
            EXPECT_GE(noon.Azimuth, 0.0) << latitude << " " << month;
            EXPECT_LE(noon.Azimuth, 180.0) << latitude << " " << month;
        }
    }
}

TEST(SolarTrack, NoonAzimuthFarFromZenithIsOnTheMeridian) {
    // Well away from the zenith the formula is well conditioned; 1e-4 degrees
    // covers the rounding of the degree factors.
    TPolar noon;
    TSolarTrack track;
    const TSunInfo north = Day(9, 20, 35.5);
    track.Start(north);
    track.SunPosition(12, 0, noon);
    EXPECT_NEAR(noon.Azimuth, 0.0, 1e-4);
    const TSunInfo south = Day(12, 21, -35.5);
    track.Start(south);
    track.SunPosition(12, 0, noon);
    EXPECT_NEAR(noon.Azimuth, 180.0, 1e-4);
    // The tolerance above would accept 180.00005; this line does not.
    EXPECT_LE(noon.Azimuth, 180.0);
}

// The expected zenith is 35.5 + 0.10, about 35.6 degrees. The difference needs no absolute value
// because the latitude lies north of the declination.
TEST(SolarTrack, SunPositionAtNoonHasZenithLatitudeMinusDeclination) {
    const TSunInfo info = Day(9, 20, 35.5);
    TSolarTrack track;
    track.Start(info);
    TPolar noon;
    track.SunPosition(12, 0, noon);
    // Tolerance: arc cosine near 1 amplifies rounding of the degree factors.
    EXPECT_NEAR(noon.Zenith, 35.5 - TSolarTrack::CalcDeclination(263), 1e-6);
}

} // namespace
} // namespace zv
