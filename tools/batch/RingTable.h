// SPDX-License-Identifier: MIT
#pragma once

#include "tools/batch/BatchOptions.h"

#include <ostream>
#include <string>
#include <vector>

namespace zv::batch {

// The ring table of --gap-fractions -: one row per photograph and ring, the
// photograph's name as the table of figures writes it and the ring's number
// (from 1) before the columns of the photograph's .gf.tsv file, so that one
// data frame holds every photograph's rings.

// The header line, without its line end, in the run's format.
std::string RingTableHeader(const TBatchOptions& options);
// One photograph's rows, each ended by lineEnd; ringLines are its
// TAB-separated ring lines (RingTableLines without the header).
void WriteRingRows(std::ostream& out, const std::string& name,
                   const std::vector<std::string>& ringLines, TTableFormat format,
                   const std::string& lineEnd);

} // namespace zv::batch
