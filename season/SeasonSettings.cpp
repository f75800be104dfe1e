// SPDX-License-Identifier: MIT
#include "season/SeasonSettings.h"

#include "sun/uSunInfo.h"

namespace zv {

namespace {

constexpr double kMaxSolarConstant = 1e5;

// Within [low, high]; false for NaN.
bool Within(double x, double low, double high) {
    // A comparison with NaN is false, so NaN fails here; testing for x outside the range instead
    // would let it pass.
    return x >= low && x <= high;
}

// Within (0, high]; false for NaN.
bool AboveZeroUpTo(double x, double high) {
    return x > 0.0 && x <= high;
}

} // namespace

bool IsSeasonDate(const TSeasonDate& date) {
    return IsValidSunDay(date.Month, date.Day, 0.0);
}

// Checks run in a fixed order and stop at the first problem. A Start later than End passes, since
// such a season runs over the year's end.
std::optional<TSeasonProblem> CheckSeasonSettings(const TSeasonSettings& s) {
    using F = TSeasonField;
    if (!Within(s.Latitude, -89.9, 89.9))
        return TSeasonProblem{F::Latitude, "must lie from -89.9 to 89.9"};
    if (!IsSeasonDate(s.Start))
        return TSeasonProblem{F::Start, "is not a day of the year (February has 28 days)"};
    if (!IsSeasonDate(s.End))
        return TSeasonProblem{F::End, "is not a day of the year (February has 28 days)"};
    if (!AboveZeroUpTo(s.Kt, 1.0))
        return TSeasonProblem{F::Kt, "must be above 0 and at most 1"};
    // With BeamFromKt set, BeamFraction is not used, so a bad value in it is no problem.
    if (!s.BeamFromKt && !Within(s.BeamFraction, 0.0, 1.0))
        return TSeasonProblem{F::BeamFraction, "must lie from 0 to 1"};
    if (!AboveZeroUpTo(s.SpectralFraction, 1.0))
        return TSeasonProblem{F::SpectralFraction, "must be above 0 and at most 1"};
    if (!AboveZeroUpTo(s.Transmissivity, 1.0))
        return TSeasonProblem{F::Transmissivity, "must be above 0 and at most 1"};
    // At 9000 metres the base of the power in PressureRatio is still about 0.80; it must stay
    // positive for a usable result.
    if (!Within(s.Elevation, -500.0, 9000.0))
        return TSeasonProblem{F::Elevation, "must lie from -500 to 9000 metres"};
    // Far beyond any sun, yet small enough that no sum can overflow.
    if (!(s.SolarConstant > 0.0 && s.SolarConstant <= kMaxSolarConstant))
        return TSeasonProblem{F::SolarConstant, "must be a positive number of at most 100000"};
    return std::nullopt;
}

// The diffuse fraction kd falls in steps of kt, and from 0.75 up it stays 0.23. For kt 0.5, kd is
// 1.33 - 0.73 = 0.60 and the beam fraction 0.40.
double SpittersBeamFraction(double kt) {
    double kd = 0.23;
    if (kt < 0.07)
        kd = 1.0;
    else if (kt < 0.35)
        kd = 1.0 - 2.3 * ((kt - 0.07) * (kt - 0.07));
    else if (kt < 0.75)
        kd = 1.33 - 1.46 * kt;
    return 1.0 - kd;
}

double BeamFractionOf(const TSeasonSettings& settings) {
    return settings.BeamFromKt ? SpittersBeamFraction(settings.Kt) : settings.BeamFraction;
}

} // namespace zv
