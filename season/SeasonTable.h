// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonLight.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

// The season figures as text, the same for the batch tool's columns and
// day file and for the window's dialog, Copy and Save. Radiation figures
// have 2 decimals and percentages 1 unless decimals is given; missing
// figures are "NA"; numbers are rounded half away from zero.

// extra above_dir above_dif above_tot trans_dir trans_dif trans_tot dir_pct
// dif_pct tot_pct sun_minutes penetration_minutes, each after prefix.
std::vector<std::string> SeasonColumnNames(const std::string& prefix);
std::vector<std::string> SeasonColumnValues(const TSeasonFigures& figures,
                                            std::optional<int> decimals, char decimalSeparator);

// One figure as the columns write it: a radiation figure or a percentage.
std::string SeasonRadiationText(double value, std::optional<int> decimals, char decimalSeparator);
std::string SeasonPercentText(double value, std::optional<int> decimals, char decimalSeparator);

// The TAB-separated block for the clipboard: the header line and the line of
// the period's figures, each ending with CR LF. unknownMinutes adds the
// minutes on unknown pixels after penetration_minutes, as the day table does.
std::string SeasonBlock(const TSeasonFigures& period, char decimalSeparator,
                        bool unknownMinutes = false);

// The per-day table: a header line, then one line per day, TAB-separated,
// with '.' as the decimal point; lines without line ends. unknownMinutes
// adds the minutes on unknown pixels after penetration_minutes.
std::vector<std::string> SeasonDayLines(const TSeasonResult& result, std::optional<int> decimals,
                                        bool unknownMinutes = false);
// Writes the per-day table with LF line ends; throws EInOutError naming the
// file.
void WriteSeasonDays(const std::string& fileName, const TSeasonResult& result,
                     std::optional<int> decimals, bool unknownMinutes = false);

// The unit of the radiation figures but Extra (which is in W m-2).
std::string SeasonUnitText(TSeasonUnits units);

} // namespace zv
