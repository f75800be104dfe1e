// SPDX-License-Identifier: MIT
#pragma once

#include "model/uSky.h"
#include "season/SeasonLight.h"
#include "season/SeasonSun.h"
#include "tools/batch/SeasonOptions.h"

#include <string>
#include <vector>

namespace zv::batch {

// The season requests of a run and its sun table, prepared once before the
// workers start and only read by them.
struct TSeasonRun {
    const TSeasonOptions& Options;
    const TSeasonSun& Sun;
};

// Runs after the photograph's evaluation: the season's figures, as light
// (reusing its storage) and as the line's columns.
void AnalyseSeasonOfPhotograph(const TSeasonRun& run, TSky& sky, const TOpennessResult& openness,
                               TSeasonResult& light, std::vector<std::string>& columns);

// "" or the TAB-led names of the columns the options add.
std::string SeasonHeader(const TSeasonOptions& options);

} // namespace zv::batch
