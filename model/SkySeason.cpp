// SPDX-License-Identifier: MIT
#include "model/SkySeason.h"

#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

namespace zv {

// Joins the season calculation to the sky model. ComputeSeasonLight hands over the model's web,
// cells, black/white image and sample rule together with the diffuse factor of the chosen sky, so
// the model must have been evaluated beforehand. SeasonPathDays picks a few days of the prepared
// sun, and DrawSeasonPaths turns their sun directions into image points through the web.
double SeasonIndirectSiteFactor(const TOpennessResult& openness, TSeasonSky sky) {
    return sky == TSeasonSky::SOC ? openness.SiteFactorSOC : openness.SiteFactorUOC;
}

void ComputeSeasonLight(TSky& sky, const TSeasonSun& sun, const TSeasonSettings& settings,
                        const TOpennessResult& openness, TSeasonResult& result) {
    // The stored black/white image, as the sun-track analysis reads it.
    const TSampleRule rule = sky.SampleRule();
    ComputeSeasonLight(sun, settings, sky.GridRef(), sky.CellsRef(),
                       sky.PhotographRef().BWImageRef(),
                       SeasonIndirectSiteFactor(openness, settings.Sky), result, rule);
}

// A day that meets several of the conditions is still pushed once: a period of one day gives {0},
// and 21 December to 21 January gives just its two ends.
std::vector<size_t> SeasonPathDays(const TSeasonSun& sun) {
    std::vector<size_t> days;
    const auto list = sun.Days();
    for (size_t i = 0; i < list.size(); ++i)
        if (i == 0 || i + 1 == list.size() || list[i].Day == 21)
            days.push_back(i);
    return days;
}

void DrawSeasonPaths(const TGrid& grid, const TSeasonSun& sun, TCanvas& canvas) {
    for (const size_t index : SeasonPathDays(sun)) {
        for (const TPolar& direction : sun.DirectionsOf(sun.Days()[index])) {
            int32_t x = 0;
            int32_t y = 0;
            grid.DirectionToPoint(direction, x, y);
            canvas.SetPixel(x, y, kSeasonPathColor);
        }
    }
}

} // namespace zv
