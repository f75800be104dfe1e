// SPDX-License-Identifier: MIT
#pragma once

#include "web/u3DGeometry.h"

#include <cstdint>

namespace zv {

class TSunInfo;

// One minute of a solar track, solar time.
struct TTrackPoint {
    int32_t Hour = 0;
    int32_t Minute = 0;
    TPolar Direction; // azimuth -180..180 from south toward east, zenith angle
};

// Hands out the sun's direction minute by minute from just after sunrise to
// just before sunset. After the day the direction's zenith is 99.
class TSolarTrack {
public:
    static constexpr double kEndOfDayZenith = 99.0;

    void Start(const TSunInfo& info);
    // The same day with a declination of the caller's own model of the year;
    // sunrise, sunset and the sun's positions follow it.
    void Start(const TSunInfo& info, double declination);
    void Next(TTrackPoint& point);
    int32_t StepMinutes() const { return 1; }

    static int32_t DayOfYear(int32_t month, int32_t day);
    static double CalcDeclination(int32_t dayOfYear);
    double NoonAltitude() const;
    double SunriseHourAngle() const;
    double SunsetHourAngle() const;
    static int32_t ClockHour(double hourAngle);
    static int32_t ClockMinute(double hourAngle);
    static double HourAngleAt(int32_t hour, int32_t minute);
    void SunPosition(int32_t hour, int32_t minute, TPolar& direction) const;
    // The same for an hour angle whose cosine (CosDeg) the caller already
    // has; also gives CosDeg of the zenith angle.
    void SunPosition(double hourAngle, double cosHourAngle, TPolar& direction,
                     double& cosZenith) const;

private:
    double Latitude() const; // of SunInfo; 0 before the first Start

    const TSunInfo* SunInfo = nullptr; // not owned
    int32_t Hour = 0;
    int32_t Minute = 0;
    double Declination = 0.0;
    int32_t EndHour = 0;
    int32_t EndMinute = 0;
    // Trigonometry of the day's latitude and declination, taken once in Start
    // so that each minute costs only the terms that change with the hour
    // angle; the values before Start are those of latitude 0, declination 0.
    double SinPhi = 0.0;
    double CosPhi = 1.0;
    double SinDelta = 0.0;
    double CosDeltaCosPhi = 1.0;
    double SinDeltaSinPhi = 0.0;
};

} // namespace zv
