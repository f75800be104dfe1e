// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonSettings.h"
#include "tools/batch/CanopyOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::batch {

// The season-light requests of a command line.
struct TSeasonOptions {
    bool Columns = false; // --season LAT START END
    TSeasonSettings Settings;
    std::string DayFilesDir; // --season-file DIR
    // The options that only --season gives a meaning, as typed.
    std::vector<std::string> Dependent;
    // --decimals, when given: it governs the season figures too.
    std::optional<int> Decimals;
};

// Reads a season option; false when arg is none of them. Throws EUsageError.
bool ReadSeasonOption(const std::string& arg, const TOptionValues& values, TSeasonOptions& o);
// Checks the options together once all are read. Throws EUsageError naming
// the option at fault.
void CheckSeasonOptions(const TSeasonOptions& o);

// The help lines of the season options.
std::string SeasonUsageText();

} // namespace zv::batch
