// SPDX-License-Identifier: MIT
#include "app/CanopyChoice.h"

#include <QSettings>
#include <QStringList>
#include <type_traits>

namespace zv {

namespace {

// Turns a canopy choice into the zone set and lens function to measure with, and carries it to and
// from the user's Qt settings. Loading starts from the struct's defaults and overwrites them with
// what is stored, so the key names and the group must stay the same in the load and the save.
constexpr const char* kGroup = "canopy";

} // namespace

TZoneSet TCanopyChoice::Zones() const {
    // The LAI-2000 rings ignore the start, end and count; only the segments apply to both kinds.
    return Lai2000 ? Lai2000Rings(Segments) : EqualRings(RingStart, RingEnd, RingCount, Segments);
}

TLensFunction TCanopyChoice::LensFunction() const {
    // The custom marker must be caught before the lookup by name, since it stands for the
    // coefficients and not for a named lens.
    if (Lens.empty())
        return TLensFunction();
    if (Lens == kCustomLens)
        return TLensFunction::Polynomial(CustomVariable, CustomCoefficients);
    return TLensFunction::Named(Lens);
}

TCanopyChoice LoadCanopyChoice() {
    TCanopyChoice c;
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    // The fallback's type picks the conversion, so an int field must pass an int. A missing key or
    // unreadable text leaves ok false: a ringCount of "abc" keeps 7.
    const auto number = [&](const char* key, auto fallback) {
        bool ok = false;
        const QVariant value = settings.value(QLatin1String(key));
        if constexpr (std::is_same_v<decltype(fallback), int>) {
            const int n = value.toInt(&ok);
            return ok ? n : fallback;
        } else {
            const double d = value.toDouble(&ok);
            return ok ? d : fallback;
        }
    };
    c.Lai2000 = settings.value(QLatin1String("lai2000"), c.Lai2000).toBool();
    c.RingStart = number("ringStart", c.RingStart);
    c.RingEnd = number("ringEnd", c.RingEnd);
    c.RingCount = number("ringCount", c.RingCount);
    c.Segments = number("segments", c.Segments);
    c.Lens = settings.value(QLatin1String("lens")).toString().toStdString();
    c.CustomVariable = settings.value(QLatin1String("customRadians")).toBool()
                           ? TLensVariable::Radians
                           : TLensVariable::Relative;
    for (const QString& text : settings.value(QLatin1String("customCoefficients")).toStringList()) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            c.CustomCoefficients.push_back(value);
    }
    return c;
}

void SaveCanopyChoice(const TCanopyChoice& c) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String("lai2000"), c.Lai2000);
    settings.setValue(QLatin1String("ringStart"), c.RingStart);
    settings.setValue(QLatin1String("ringEnd"), c.RingEnd);
    settings.setValue(QLatin1String("ringCount"), c.RingCount);
    settings.setValue(QLatin1String("segments"), c.Segments);
    settings.setValue(QLatin1String("lens"), QString::fromStdString(c.Lens));
    settings.setValue(QLatin1String("customRadians"), c.CustomVariable == TLensVariable::Radians);
    // Kept as text with 17 significant digits, enough for a finite double to read back unchanged.
    QStringList coefficients;
    for (const double value : c.CustomCoefficients)
        coefficients << QString::number(value, 'g', 17);
    settings.setValue(QLatin1String("customCoefficients"), coefficients);
}

} // namespace zv
