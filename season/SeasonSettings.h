// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Which overcast sky spreads the diffuse light.
enum class TSeasonSky { UOC, SOC };
// mol m-2 d-1 of PAR, or MJ m-2 d-1 of global radiation.
enum class TSeasonUnits { Mol, MJ };

// A day of a year of 365 days.
struct TSeasonDate {
    int32_t Month = 1;
    int32_t Day = 1;
    bool operator==(const TSeasonDate&) const = default;
};

// Everything the light of a season depends on besides the photograph.
struct TSeasonSettings {
    double Latitude = 35.5; // degrees, negative south
    TSeasonDate Start{5, 1};
    TSeasonDate End{10, 31}; // included; before Start: over the year's end
    double Kt = 0.5;         // cloudiness: mean global / extraterrestrial
    bool BeamFromKt = false; // the beam fraction from Kt rather than BeamFraction
    double BeamFraction = 0.5;
    double SpectralFraction = 0.5; // PAR share of global radiation
    double Transmissivity = 0.65;  // clear-sky transmission coefficient
    double Elevation = 0.0;        // metres
    TSeasonSky Sky = TSeasonSky::UOC;
    double SolarConstant = 1367.0; // W m-2
    TSeasonUnits Units = TSeasonUnits::Mol;
};

// The settings one by one, so that a complaint can name the one at fault.
enum class TSeasonField {
    Latitude,
    Start,
    End,
    Kt,
    BeamFraction,
    SpectralFraction,
    Transmissivity,
    Elevation,
    SolarConstant,
};

struct TSeasonProblem {
    TSeasonField Field;
    std::string Reason; // e.g. "must lie in (0, 1]"
};

// The first setting out of its range (NaN and infinities never are in it).
std::optional<TSeasonProblem> CheckSeasonSettings(const TSeasonSettings& settings);

// Whether the date exists in a year of 365 days.
bool IsSeasonDate(const TSeasonDate& date);

// The beam fraction of a daily clearness Kt (Spitters et al. 1986): one minus
// the diffuse fraction.
double SpittersBeamFraction(double kt);

// The beam fraction the settings ask for.
double BeamFractionOf(const TSeasonSettings& settings);

} // namespace zv
