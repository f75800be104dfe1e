// SPDX-License-Identifier: MIT
#pragma once

#include "model/uSky.h"
#include "platform/Color.h"
#include "season/SeasonLight.h"
#include "season/SeasonSun.h"

#include <cstddef>
#include <vector>

namespace zv {

// The season's light through the sky model's photograph, web and cells as
// the last evaluation left them; openness is that evaluation's result.
void ComputeSeasonLight(TSky& sky, const TSeasonSun& sun, const TSeasonSettings& settings,
                        const TOpennessResult& openness, TSeasonResult& result);

// The evaluation's diffuse site factor of the chosen sky, a fraction.
double SeasonIndirectSiteFactor(const TOpennessResult& openness, TSeasonSky sky);

// Colour of the season's sun paths: apart from the day tracks' yellow.
constexpr TColor kSeasonPathColor = RGBColor(255, 0, 255);

// The days whose paths are drawn: the first, the 21st of every month that
// lies in the period, and the last; indices into sun.Days(), in order.
std::vector<size_t> SeasonPathDays(const TSeasonSun& sun);

// One pixel per sun minute of those days, at the web's image points.
void DrawSeasonPaths(const TGrid& grid, const TSeasonSun& sun, TCanvas& canvas);

} // namespace zv
