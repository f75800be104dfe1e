// SPDX-License-Identifier: MIT
#include "sun/uSolarTrack.h"

#include "platform/Trunc.h"
#include "sun/uSunInfo.h"

#include <array>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Days before each month in a year of 365 days.
constexpr std::array<int32_t, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};
// Negative because the cosine peaks near the December solstice, when the declination is lowest.
constexpr double kDeclinationAmplitude = -23.44;
constexpr double kDeclinationDayOffset = 11.0;
constexpr double kDaysPerYear = 365.0;
constexpr double kDegreesPerHour = 15.0;
constexpr double kMinutesPerDegree = 4.0;
constexpr double kNoonMinutes = 720.0;

} // namespace

int32_t TSolarTrack::DayOfYear(int32_t month, int32_t day) {
    // A month outside the calendar adds no days, so the result stays the day.
    const int64_t before = (month >= 1 && month <= 12) ? kDaysBeforeMonth[size_t(month - 1)] : 0;
    // Added in 64 bits so that a huge day cannot overflow. Only the upper end needs a limit, since
    // the days before the month are never negative.
    const int64_t n = int64_t(day) + before;
    if (n > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(n);
}

double TSolarTrack::CalcDeclination(int32_t dayOfYear) {
    const double n = double(dayOfYear) + kDeclinationDayOffset;
    return CosDeg(n / kDaysPerYear * 360.0) * kDeclinationAmplitude;
}

double TSolarTrack::Latitude() const {
    return SunInfo ? SunInfo->Latitude : 0.0;
}

// Measured from the horizon on the side of the nearer pole's opposite, so it can exceed 90:
// latitude 0 with declination 23.44 gives 113.44. The polar rule uses only its sign.
double TSolarTrack::NoonAltitude() const {
    const double phi = Latitude();
    if (phi >= 0)
        return (90.0 - phi) + Declination;
    return (90.0 + phi) - Declination;
}

double TSolarTrack::SunriseHourAngle() const {
    const double phi = Latitude();
    if (phi < 90.0) {
        // The sun is on the horizon where the cosine of the hour angle equals b. Beyond 1 in size
        // there is no such angle, and the polar rule decides instead.
        const double b = (-TanDeg(phi)) * TanDeg(Declination);
        if (!(std::fabs(b) > 1.0))
            return ArcCosDeg(b);
    }
    // Polar rule: the sun either stays up or stays down all day.
    return NoonAltitude() >= 0 ? 180.0 : 0.0;
}

double TSolarTrack::SunsetHourAngle() const {
    return SunriseHourAngle() * -1.0;
}

int32_t TSolarTrack::ClockHour(double hourAngle) {
    const double t = 180.0 - Normalize180(hourAngle);
    return Trunc(t / kDegreesPerHour);
}

int32_t TSolarTrack::ClockMinute(double hourAngle) {
    const double t = 180.0 - Normalize180(hourAngle);
    const int32_t hour = Trunc(t / kDegreesPerHour);
    // Taking off the whole hours first leaves less than 15 degrees, so the minute stays below 60.
    const double rest = t - double(hour) * kDegreesPerHour;
    return Trunc(rest * kMinutesPerDegree);
}

double TSolarTrack::HourAngleAt(int32_t hour, int32_t minute) {
    return -(((double(hour) * 60.0 + double(minute)) - kNoonMinutes) / kMinutesPerDegree);
}

void TSolarTrack::Start(const TSunInfo& info) {
    Start(info, CalcDeclination(DayOfYear(info.Month, info.Day)));
}

void TSolarTrack::Start(const TSunInfo& info, double declination) {
    // Only the address is kept, so the record must outlive the use of this track. It and
    // Declination must be set before SunriseHourAngle is called below, as that reads both.
    SunInfo = &info;
    Declination = declination;
    const double phi = info.Latitude;
    SinPhi = SinDeg(phi);
    CosPhi = CosDeg(phi);
    SinDelta = SinDeg(Declination);
    CosDeltaCosPhi = CosDeg(Declination) * CosPhi;
    SinDeltaSinPhi = SinDelta * SinPhi;

    const double sunrise = SunriseHourAngle();
    // Sunrise is cut to the whole minute and then moved on by one, so the first point lies after
    // it: 6:00.3 becomes 6:01.
    Minute = ClockMinute(sunrise);
    Hour = ClockHour(sunrise);
    if (Hour == 24 && Minute == 0) {
        // The sun does not set: the day runs from 0:01.
        Hour = 0;
        Minute = 1;
    } else if (++Minute == 60) {
        Minute = 0;
        ++Hour;
    }

    // When the sun does not set this gives 24:00, which makes 23:59 the last minute with a
    // position.
    const double sunset = SunsetHourAngle();
    EndMinute = ClockMinute(sunset);
    EndHour = ClockHour(sunset);
}

void TSolarTrack::Next(TTrackPoint& point) {
    point.Hour = Hour;
    point.Minute = Minute;
    // The end minute itself gets no position: with an end of 17:59, 17:58 is the last one and
    // 17:59 returns the zenith of 99.
    if (Hour < EndHour || Minute < EndMinute) {
        SunPosition(Hour, Minute, point.Direction);
    } else {
        point.Direction.Azimuth = 0.0;
        point.Direction.Zenith = kEndOfDayZenith;
    }
    if (++Minute == 60) {
        Minute -= 60;
        ++Hour;
    }
}

void TSolarTrack::SunPosition(int32_t hour, int32_t minute, TPolar& direction) const {
    const double h = HourAngleAt(hour, minute);
    double cosZenith = 0.0;
    SunPosition(h, CosDeg(h), direction, cosZenith);
}

void TSolarTrack::SunPosition(double h, double cosH, TPolar& direction, double& cosZenith) const {
    const double c = cosH * CosDeltaCosPhi + SinDeltaSinPhi;
    // Rounding can push the sum just above 1 with the sun overhead, where the arc cosine is
    // undefined; the zenith is then 0.
    const double zenith = std::fabs(c) > 1.0 ? 0.0 : ArcCosDeg(c);
    // Taken from the angle and not from c, so the caller gets exactly CosDeg of the zenith
    // returned.
    cosZenith = CosDeg(zenith);

    double azimuth = 0.0;
    // Straight up or down there is no azimuth and the divisor below would vanish, so it stays 0.
    if (zenith != 0.0 && zenith != 180.0) {
        // CosDeg(90 - zenith) is the sine of the zenith, and p is the cosine of the azimuth from
        // south. It cannot tell east from west, so the sign of h does; rounding beyond 1 or -1 is
        // caught first.
        const double p = (SinPhi * cosZenith - SinDelta) / (CosPhi * CosDeg(90.0 - zenith));
        if (p > 1.0)
            azimuth = 0.0;
        else if (p < -1.0)
            azimuth = h >= 0 ? 180.0 : -180.0;
        else
            azimuth = h >= 0 ? ArcCosDeg(p) : -ArcCosDeg(p);
    }
    direction.Azimuth = azimuth;
    direction.Zenith = zenith;
}

} // namespace zv
