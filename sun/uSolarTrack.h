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

private:
    const TSunInfo* SunInfo = nullptr; // not owned
    int32_t Hour = 0;
    int32_t Minute = 0;
    double Declination = 0.0;
    int32_t EndHour = 0;
    int32_t EndMinute = 0;
};

} // namespace zv
