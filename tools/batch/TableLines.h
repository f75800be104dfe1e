// SPDX-License-Identifier: MIT
#pragma once

#include "tools/batch/BatchAnalysis.h"
#include "tools/batch/BatchOptions.h"

#include <string>
#include <vector>

namespace zv::batch {

// The header line and the result lines, without their line ends. Numbers
// always use '.', percentages rounded as the window's results line rounds.
// fitCircle adds the columns of the web fitted to the image circle.
// covered adds the share of the hemisphere the figures rest on, and each
// day's minutes with the sun on an unknown pixel.
std::string TableHeader(const std::vector<TSunInfo>& suns, bool fitCircle = false,
                        bool covered = false);
// The name is written with EscapeControlCharacters, so that a TAB or a line
// end in it neither adds a column nor breaks the line.
std::string TableLine(const std::string& name, const TPhotoResult& result, int decimals,
                      bool covered = false);

// A TAB-separated header or line of the table as a CSV record (RFC 4180):
// the first field, the name, unescaped and quoted when it holds a comma, a
// quote or a line end, so that CSV readers give it back as it is (only its
// bytes that are not UTF-8 stay \xHH); the others, numbers and NA, need no
// quotes.
std::string CsvHeader(const std::string& tsvHeader);
std::string CsvLine(const std::string& name, const std::string& tsvLine);

} // namespace zv::batch
