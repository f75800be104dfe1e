// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/LensFunction.h"
#include "canopy/ZoneSet.h"

#include <string>
#include <vector>

namespace zv {

// What the canopy dialog measures with: the zone set, the segments and the
// lens function, as the user chose them. Kept in the user's Qt settings so
// that the next session starts with the same choice.
struct TCanopyChoice {
    bool Lai2000 = false; // the LAI-2000 rings instead of equal rings
    double RingStart = 0.0;
    double RingEnd = 70.0;
    int RingCount = 7;
    int Segments = 8;
    // "" for the web's projection, a name of TLensFunction::Names(), or
    // kCustomLens for the coefficients below.
    std::string Lens;
    TLensVariable CustomVariable = TLensVariable::Relative;
    std::vector<double> CustomCoefficients;

    bool operator==(const TCanopyChoice&) const = default;

    // Throw ECanopyError when the choice does not fit.
    TZoneSet Zones() const;
    TLensFunction LensFunction() const;
};

inline constexpr const char* kCustomLens = "custom";

// The choice stored in the user's Qt settings; the defaults where none is
// stored or a stored value is unreadable.
TCanopyChoice LoadCanopyChoice();
void SaveCanopyChoice(const TCanopyChoice& choice);

} // namespace zv
