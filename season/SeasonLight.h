// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Trunc.h"
#include "season/SeasonSettings.h"
#include "web/PixelMask.h"
#include "web/uGridLoc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zv {

class TBitmap;
class TBWImage;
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
    // Minutes whose sun point is on an unknown pixel: neither penetrating
    // nor blocked.
    int32_t UnknownMinutes = 0;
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
    // The share of the beam weight whose sun cell has an openness: minutes
    // on cells with no known pixel are left out of the direct light.
    double Covered = 1.0;
};

struct TSeasonDayFigures {
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t DayOfYear = 0;
    TSeasonFigures Figures;
};

// The image points of a season's sun minutes under a web, as the web's
// DirectionToPoint gives them, kept from one computation to the next: the
// trigonometry of the azimuths depends only on the web's north and the
// radii only on its lens and radius, so moving the web or taking the next
// photograph with the same north costs no trigonometry.
class TSeasonProjection {
public:
    // Brings the tables up to the sun's minutes and the grid.
    void Update(const TSeasonSun& sun, const TGrid& grid);
    // The image point of minute i under a web at loc (the grid's, as updated).
    // The distance from the centre that minute i's direction projects to.
    double RadiusOf(size_t i) const { return Radii[i]; }
    void PointOf(size_t i, const TGridLoc& loc, int32_t& x, int32_t& y) const {
        x = Trunc(Radii[i] * Sines[i] + double(loc.CenterX));
        y = Trunc(double(loc.CenterY) - Radii[i] * Cosines[i]);
    }

private:
    uint64_t SunGeneration = 0; // of the sun table the tables hold; 0: none
    bool HaveAngles = false;
    double North = 0.0;
    bool HaveRadii = false;
    int32_t LensType = -1;
    int32_t Radius = 0;
    std::vector<double> Sines;
    std::vector<double> Cosines;
    std::vector<double> Radii;
};

struct TSeasonResult {
    TSeasonFigures Period;
    std::vector<TSeasonDayFigures> Days; // calendar order
    TSeasonProjection Projection;        // of the last computation
};

// What one photograph lets through over the season: each sun minute's image
// point through the web, the openness of the cell that holds it (0 outside
// the web's circle) and whether the black/white pixel there is sky (a point
// off the photograph counts as sky). cells are the last evaluation's, isf its
// diffuse site factor of the chosen sky (a fraction). sun must be prepared
// for settings. Reuses result's storage. Under rule, a minute whose pixel is
// unknown (masked, or off the image under OutsideUnknown) is counted apart.
void ComputeSeasonLight(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                        const TCells& cells, const TBitmap& bw, double isf, TSeasonResult& result,
                        const TSampleRule& rule = {});
// The same on a black/white image of one bit a pixel.
void ComputeSeasonLight(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                        const TCells& cells, const TBWImage& bw, double isf, TSeasonResult& result,
                        const TSampleRule& rule = {});

} // namespace zv
