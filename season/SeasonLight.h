// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zv {

class TCanvas;
class TCells;
class TGrid;
class TSeasonSun;

// A figure that may be missing (NA): NaN.
constexpr double kSeasonNA = std::numeric_limits<double>::quiet_NaN();
inline bool IsSeasonNA(double x) {
    return std::isnan(x);
}

// The light of a period or of one day. Radiation in the settings' units
// (Extra in W m-2), percentages 0..100.
struct TSeasonFigures {
    int32_t SunMinutes = 0;
    int32_t PenetrationMinutes = 0;
    double Extra = 0.0; // mean daily extraterrestrial irradiance on the horizontal
    double AboveDir = 0.0;
    double AboveDif = 0.0;
    double AboveTot = 0.0;
    double TransDir = 0.0;
    double TransDif = 0.0;
    double TransTot = 0.0;
    double DirPct = kSeasonNA; // 100 times the direct site factor
    double DifPct = kSeasonNA; // 100 times the indirect site factor
    double TotPct = kSeasonNA;
};

struct TSeasonDayFigures {
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t DayOfYear = 0;
    TSeasonFigures Figures;
};

struct TSeasonResult {
    TSeasonFigures Period;
    std::vector<TSeasonDayFigures> Days; // calendar order
};

// What one photograph lets through over the season: each sun minute's image
// point through the web, the openness of the cell that holds it (0 outside
// the web's circle) and whether the black/white pixel there is sky (a point
// off the photograph counts as sky). cells are the last evaluation's, isf its
// diffuse site factor of the chosen sky (a fraction). sun must be prepared
// for settings. Reuses result's storage.
void ComputeSeasonLight(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                        const TCells& cells, const TCanvas& bw, double isf, TSeasonResult& result);

} // namespace zv
