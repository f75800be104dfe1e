// SPDX-License-Identifier: MIT
#include "app/SeasonChoice.h"

#include <QSettings>

namespace zv {

namespace {

// Stores the season settings as named values under one group of the application's QSettings and
// reads them back. Loading starts from a default-constructed settings object, and each value that
// is absent or unreadable keeps that default, so a first run and a partly filled store both work.
// The two functions share their key names and the short words for sky and units, so a change to
// either must be made in both.
constexpr const char* kGroup = "season";

} // namespace

TSeasonSettings LoadSeasonChoice() {
    TSeasonSettings s;
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    // A missing key yields an invalid variant, whose conversion clears ok just as unreadable text
    // does; both give the fallback. A stored number is returned as it is, with no range check
    // here.
    const auto number = [&](const char* key, double fallback) {
        bool ok = false;
        const double value = settings.value(QLatin1String(key)).toDouble(&ok);
        return ok ? value : fallback;
    };
    const auto integer = [&](const char* key, int fallback) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key)).toInt(&ok);
        return ok ? value : fallback;
    };
    // The fallbacks are read from s before the assignment, so they are still the defaults.
    s.Start = {integer("startMonth", s.Start.Month), integer("startDay", s.Start.Day)};
    s.End = {integer("endMonth", s.End.Month), integer("endDay", s.End.Day)};
    s.Kt = number("kt", s.Kt);
    s.BeamFromKt = settings.value(QLatin1String("beamFromKt"), s.BeamFromKt).toBool();
    s.BeamFraction = number("beamFraction", s.BeamFraction);
    s.SpectralFraction = number("spectralFraction", s.SpectralFraction);
    s.Transmissivity = number("transmissivity", s.Transmissivity);
    s.Elevation = number("elevation", s.Elevation);
    s.SolarConstant = number("solarConstant", s.SolarConstant);
    // Any text but "soc", including none at all, selects UOC; the units below fall back to Mol in
    // the same way.
    s.Sky = settings.value(QLatin1String("sky")).toString() == QLatin1String("soc")
                ? TSeasonSky::SOC
                : TSeasonSky::UOC;
    s.Units = settings.value(QLatin1String("units")).toString() == QLatin1String("mj")
                  ? TSeasonUnits::MJ
                  : TSeasonUnits::Mol;
    return s;
}

void SaveSeasonChoice(const TSeasonSettings& s) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String("startMonth"), s.Start.Month);
    settings.setValue(QLatin1String("startDay"), s.Start.Day);
    settings.setValue(QLatin1String("endMonth"), s.End.Month);
    settings.setValue(QLatin1String("endDay"), s.End.Day);
    settings.setValue(QLatin1String("kt"), s.Kt);
    settings.setValue(QLatin1String("beamFromKt"), s.BeamFromKt);
    settings.setValue(QLatin1String("beamFraction"), s.BeamFraction);
    settings.setValue(QLatin1String("spectralFraction"), s.SpectralFraction);
    settings.setValue(QLatin1String("transmissivity"), s.Transmissivity);
    settings.setValue(QLatin1String("elevation"), s.Elevation);
    settings.setValue(QLatin1String("solarConstant"), s.SolarConstant);
    // Words rather than enum numbers are stored, so reordering the enumerators does not change
    // what a saved choice means.
    settings.setValue(QLatin1String("sky"),
                      QLatin1String(s.Sky == TSeasonSky::SOC ? "soc" : "uoc"));
    settings.setValue(QLatin1String("units"),
                      QLatin1String(s.Units == TSeasonUnits::MJ ? "mj" : "mol"));
}

} // namespace zv
