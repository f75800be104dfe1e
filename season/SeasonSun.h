// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonSettings.h"
#include "web/u3DGeometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zv {

class TSolarTrack;

// One day of a season, in calendar order.
struct TSeasonDay {
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t DayOfYear = 0;
    double Eccentricity = 0.0; // E0
    double Declination = 0.0;  // degrees
    size_t FirstMinute = 0;    // index into the period's minutes
    size_t MinuteCount = 0;
};

// Spencer's (1971) eccentricity factor and declination (degrees) of a day of
// the year 1..365.
double SpencerEccentricity(int32_t dayOfYear);
double SpencerDeclination(int32_t dayOfYear);
// The days from start to end, both included, over the year's end when end
// comes first.
int32_t SeasonDayCount(const TSeasonDate& start, const TSeasonDate& end);
// Pressure ratio of an elevation in metres, and the relative air mass of a
// sun at that zenith angle (Kasten and Young 1989).
double PressureRatio(double elevation);
double RelativeAirMass(double zenith, double cosZenith, double pressureRatio);

// The sun of a season: every minute at which it is up, with its direction
// and what the minute adds to the radiation sums. The directions depend only
// on the latitude and the dates, the weights on the atmosphere; each is
// recomputed only when what it depends on changes, so one table serves every
// photograph and every web.
class TSeasonSun {
public:
    // Brings the table up to the settings.
    void Prepare(const TSeasonSettings& settings);

    std::span<const TSeasonDay> Days() const { return DayList; }
    std::span<const TPolar> Directions() const { return MinuteDirections; }
    // Extraterrestrial irradiance on the horizontal, W m-2, per minute.
    std::span<const double> Irradiance() const { return MinuteIrradiance; }
    // Beam weight E0 tau^m cos Z per minute.
    std::span<const double> BeamWeights() const { return MinuteBeamWeights; }
    // Changes whenever the positions are computed anew; never 0.
    uint64_t Generation() const { return PositionsGeneration; }
    // The directions of one day.
    std::span<const TPolar> DirectionsOf(const TSeasonDay& day) const {
        return Directions().subspan(day.FirstMinute, day.MinuteCount);
    }

private:
    void BuildPositions(double latitude, const TSeasonDate& start, const TSeasonDate& end);
    // Fills the day's minutes from first on; several days at once are safe.
    void AddMinutes(const TSolarTrack& track, const TSeasonDay& day, int32_t first);
    void BuildWeights(double solarConstant, double transmissivity, double elevation);

    bool HavePositions = false;
    uint64_t PositionsGeneration = 0;
    double Latitude = 0.0;
    TSeasonDate Start;
    TSeasonDate End;
    bool HaveWeights = false;
    double SolarConstant = 0.0;
    double Transmissivity = 0.0;
    double Elevation = 0.0;

    std::vector<TSeasonDay> DayList;
    std::vector<TPolar> MinuteDirections;
    std::vector<double> MinuteCosZenith;
    std::vector<uint32_t> MinuteTwin; // the morning minute it mirrors, or itself
    std::vector<double> MinuteIrradiance;
    std::vector<double> MinuteBeamWeights;
};

} // namespace zv
