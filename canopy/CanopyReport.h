// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/CanopyEstimates.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

// The canopy figures as text, the same for the batch tool's columns, the
// window's Copy and its Save. Missing figures are "NA"; numbers are rounded
// half away from zero and written with decimalSeparator.

// The exposure bar's value as its label shows it, three decimals.
std::string ThresholdText(double threshold, char decimalSeparator);

// threshold le l lx lxg1 lxg2 difn mta x, then lai2000 difn2000 for a
// LAI-2000 zone set.
std::vector<std::string> CanopyColumnNames(bool lai2000);
// threshold (the exposure bar's value) with three decimals like its label;
// the others with `decimals` digits, by default 2 (3 for difn and difn2000).
std::vector<std::string> CanopyColumnValues(const TCanopyResult& result, double threshold,
                                            std::optional<int> decimals, char decimalSeparator);

// The covered share of the zones in percent, with difn's decimals; "NA"
// when it is missing.
std::string CanopyCoveredText(const TCanopyResult& result, std::optional<int> decimals,
                              char decimalSeparator);

// The TAB-separated block for the clipboard: the header line and the line
// of figures, each ending with CR LF; covered adds canopy_covered last.
std::string CanopyBlock(const TCanopyResult& result, double threshold, char decimalSeparator,
                        bool covered = false);

// The names of the per-ring table's columns: from to centre pixels sky
// gap_fraction segment_1 ... (and apparent_clumping for a LAI-2000 set).
std::vector<std::string> RingColumnNames(size_t segments, bool lai2000);
// The per-ring table: a header line, then per ring its bounds and centre
// (degrees), pixels, sky pixels, gap fraction P (after the saturation value)
// and the segments' gap fractions as counted (LAI-2000 sets add the apparent
// clumping). Lines without line ends.
std::vector<std::string> RingTableLines(const TCanopyResult& result, char decimalSeparator);
// Writes the per-ring table with CR LF line ends; throws EInOutError naming
// the file.
void WriteRingTable(const std::string& fileName, const TCanopyResult& result,
                    char decimalSeparator);

} // namespace zv
