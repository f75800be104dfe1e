// SPDX-License-Identifier: MIT
#include "season/SeasonSun.h"

#include "season/Shares.h"
#include "sun/uSolarTrack.h"
#include "sun/uSunInfo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace zv {

namespace {

constexpr int32_t kDaysPerYear = 365;
constexpr int32_t kMinutesPerDay = 1440;
// The positions of a long period are shared out among a few threads.
constexpr size_t kDaysPerShare = 8;
constexpr std::array<int32_t, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day angle Gamma of a day of the year, radians.
double DayAngle(int32_t dayOfYear) {
    return 2.0 * std::numbers::pi * double(dayOfYear - 1) / 365.0;
}

TSeasonDate NextDate(TSeasonDate date) {
    if (++date.Day > kMonthLength[size_t(date.Month - 1)]) {
        date.Day = 1;
        date.Month = date.Month == 12 ? 1 : date.Month + 1;
    }
    return date;
}

// Minutes of the day, 0:00 being 0, of a clock time of the track.
int32_t ClockMinutes(double hourAngle) {
    return TSolarTrack::ClockHour(hourAngle) * 60 + TSolarTrack::ClockMinute(hourAngle);
}

// CosDeg of the hour angle of every minute of the day, the same on every day.
const std::array<double, kMinutesPerDay>& CosHourAngles() {
    static const std::array<double, kMinutesPerDay> table = [] {
        std::array<double, kMinutesPerDay> t{};
        for (int32_t m = 0; m < kMinutesPerDay; ++m)
            t[size_t(m)] = CosDeg(TSolarTrack::HourAngleAt(m / 60, m % 60));
        return t;
    }();
    return table;
}

// Unique over all tables, so that a projection never mistakes one table's
// minutes for another's.
uint64_t NextGeneration() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

} // namespace

double SpencerEccentricity(int32_t dayOfYear) {
    const double g = DayAngle(dayOfYear);
    return 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) +
           0.000719 * std::cos(2.0 * g) + 0.000077 * std::sin(2.0 * g);
}

double SpencerDeclination(int32_t dayOfYear) {
    const double g = DayAngle(dayOfYear);
    return (180.0 / std::numbers::pi) *
           (0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
            0.006758 * std::cos(2.0 * g) + 0.000907 * std::sin(2.0 * g) -
            0.002697 * std::cos(3.0 * g) + 0.00148 * std::sin(3.0 * g));
}

int32_t SeasonDayCount(const TSeasonDate& start, const TSeasonDate& end) {
    const int32_t first = TSolarTrack::DayOfYear(start.Month, start.Day);
    const int32_t last = TSolarTrack::DayOfYear(end.Month, end.Day);
    return last >= first ? last - first + 1 : kDaysPerYear - first + 1 + last;
}

double PressureRatio(double elevation) {
    return std::pow(1.0 - 2.2569e-5 * elevation, 5.2553);
}

double RelativeAirMass(double zenith, double cosZenith, double pressureRatio) {
    return pressureRatio / (cosZenith + 0.50572 * std::pow(96.07995 - zenith, -1.6364));
}

void TSeasonSun::Prepare(const TSeasonSettings& s) {
    if (!HavePositions || s.Latitude != Latitude || !(s.Start == Start) || !(s.End == End)) {
        BuildPositions(s.Latitude, s.Start, s.End);
        HaveWeights = false;
    }
    if (!HaveWeights || s.SolarConstant != SolarConstant || s.Transmissivity != Transmissivity ||
        s.Elevation != Elevation)
        BuildWeights(s.SolarConstant, s.Transmissivity, s.Elevation);
}

void TSeasonSun::BuildPositions(double latitude, const TSeasonDate& start, const TSeasonDate& end) {
    HavePositions = false;
    DayList.clear();
    // The days and their minutes first, so that the positions can be filled
    // in place, day by day on several threads.
    std::vector<int32_t> firstMinutes;
    TSolarTrack track;
    TSunInfo info;
    info.Latitude = latitude;
    TSeasonDate date = start;
    size_t minutes = 0;
    const int32_t count = SeasonDayCount(start, end);
    for (int32_t k = 0; k < count; ++k, date = NextDate(date)) {
        TSeasonDay day;
        day.Month = date.Month;
        day.Day = date.Day;
        day.DayOfYear = TSolarTrack::DayOfYear(date.Month, date.Day);
        day.Eccentricity = SpencerEccentricity(day.DayOfYear);
        day.Declination = SpencerDeclination(day.DayOfYear);
        info.Month = date.Month;
        info.Day = date.Day;
        track.Start(info, day.Declination);
        // The track's truncated sunrise and sunset times; unlike the day
        // track, the sunset minute is taken too, as the sun is still up then.
        int32_t first = ClockMinutes(track.SunriseHourAngle()) + 1;
        int32_t last = ClockMinutes(track.SunsetHourAngle());
        if (first == kMinutesPerDay + 1) { // the sun does not set
            first = 0;
            last = kMinutesPerDay - 1;
        }
        day.FirstMinute = minutes;
        day.MinuteCount = last >= first ? size_t(last - first + 1) : 0;
        minutes += day.MinuteCount;
        firstMinutes.push_back(first);
        DayList.push_back(day);
    }
    MinuteDirections.resize(minutes);
    MinuteCosZenith.resize(minutes);
    MinuteTwin.resize(minutes);

    const auto fill = [&](size_t from, size_t to) {
        TSolarTrack dayTrack;
        TSunInfo dayInfo;
        dayInfo.Latitude = latitude;
        for (size_t d = from; d < to; ++d) {
            dayInfo.Month = DayList[d].Month;
            dayInfo.Day = DayList[d].Day;
            dayTrack.Start(dayInfo, DayList[d].Declination);
            AddMinutes(dayTrack, DayList[d], firstMinutes[d]);
        }
    };
    InShares(DayList.size(), kDaysPerShare, fill);
    Latitude = latitude;
    Start = start;
    End = end;
    PositionsGeneration = NextGeneration();
    HavePositions = true;
}

// The sun's path is symmetric about noon: the minutes 720 + k and 720 - k
// have hour angles of opposite sign and equal cosine, so the same zenith and
// the opposite azimuth, and an afternoon minute takes its morning twin's.
void TSeasonSun::AddMinutes(const TSolarTrack& track, const TSeasonDay& day, int32_t first) {
    const auto& cosH = CosHourAngles();
    const int32_t last = first + int32_t(day.MinuteCount) - 1;
    const auto at = [&](int32_t t) { return day.FirstMinute + size_t(t - first); };
    const auto direct = [&](int32_t t) {
        const size_t i = at(t);
        track.SunPosition(TSolarTrack::HourAngleAt(t / 60, t % 60), cosH[size_t(t)],
                          MinuteDirections[i], MinuteCosZenith[i]);
        MinuteTwin[i] = uint32_t(i);
    };
    const int32_t noon = kMinutesPerDay / 2;
    for (int32_t t = first; t <= last && t <= noon; ++t)
        direct(t);
    for (int32_t t = std::max(first, noon + 1); t <= last; ++t) {
        const int32_t twin = kMinutesPerDay - t;
        if (twin < first) {
            direct(t);
            continue;
        }
        const size_t i = at(t);
        const size_t j = at(twin);
        MinuteDirections[i] = {-MinuteDirections[j].Azimuth, MinuteDirections[j].Zenith};
        MinuteCosZenith[i] = MinuteCosZenith[j];
        MinuteTwin[i] = uint32_t(j);
    }
}

void TSeasonSun::BuildWeights(double solarConstant, double transmissivity, double elevation) {
    HaveWeights = false;
    const double p = PressureRatio(elevation);
    MinuteIrradiance.resize(MinuteDirections.size());
    MinuteBeamWeights.resize(MinuteDirections.size());
    for (const TSeasonDay& day : DayList) {
        const double e0 = day.Eccentricity;
        for (size_t i = day.FirstMinute; i < day.FirstMinute + day.MinuteCount; ++i) {
            if (MinuteTwin[i] != i) { // the same zenith: the same weights
                MinuteIrradiance[i] = MinuteIrradiance[MinuteTwin[i]];
                MinuteBeamWeights[i] = MinuteBeamWeights[MinuteTwin[i]];
                continue;
            }
            const double cosZ = MinuteCosZenith[i];
            const double m = RelativeAirMass(MinuteDirections[i].Zenith, cosZ, p);
            MinuteIrradiance[i] = solarConstant * e0 * cosZ;
            MinuteBeamWeights[i] = e0 * std::pow(transmissivity, m) * cosZ;
        }
    }
    SolarConstant = solarConstant;
    Transmissivity = transmissivity;
    Elevation = elevation;
    HaveWeights = true;
}

} // namespace zv
