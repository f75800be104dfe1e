// SPDX-License-Identifier: MIT
#include "tools/batch/SeasonColumns.h"

#include "model/SkySeason.h"
#include "season/SeasonTable.h"

namespace zv::batch {

void AnalyseSeasonOfPhotograph(const TSeasonRun& run, TSky& sky, const TOpennessResult& openness,
                               TSeasonResult& light, std::vector<std::string>& columns) {
    // Without season columns, light and columns are left as the caller passed them.
    if (!run.Options.Columns)
        return;
    // Must come first: the column texts are made from the light.Period it fills.
    ComputeSeasonLight(sky, run.Sun, run.Options.Settings, openness, light);
    columns = SeasonColumnValues(light.Period, run.Options.Decimals, '.');
}

// Each name brings its own leading TAB, so the result can be appended directly to a header, and
// adds nothing when the columns are off.
std::string SeasonHeader(const TSeasonOptions& options) {
    std::string header;
    if (options.Columns)
        for (const std::string& name : SeasonColumnNames("season_"))
            header += "\t" + name;
    return header;
}

} // namespace zv::batch
