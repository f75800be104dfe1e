// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonSettings.h"

namespace zv {

// The season dialog's settings, remembered in the user's Qt settings between
// runs (not in the photographs' settings files). The latitude comes from the
// sun panel and is not stored.
TSeasonSettings LoadSeasonChoice();
void SaveSeasonChoice(const TSeasonSettings& settings);

} // namespace zv
