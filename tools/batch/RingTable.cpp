// SPDX-License-Identifier: MIT
#include "tools/batch/RingTable.h"

#include "canopy/CanopyReport.h"
#include "platform/EscapeText.h"
#include "tools/batch/TableLines.h"

#include <algorithm>

namespace zv::batch {

// The zones decide which columns there are, so the header has to come from the same options as the
// ring lines.
std::string RingTableHeader(const TBatchOptions& options) {
    const TZoneSet zones = options.Canopy.Zones();
    std::string header = "file\tring";
    for (const std::string& name : RingColumnNames(size_t(zones.Segments), zones.Lai2000))
        header += "\t" + name;
    return options.Format == TTableFormat::Csv ? CsvHeader(header) : header;
}

void WriteRingRows(std::ostream& out, const std::string& name,
                   const std::vector<std::string>& ringLines, TTableFormat format,
                   const std::string& lineEnd) {
    const bool csv = format == TTableFormat::Csv;
    // A line without a TAB is the name field alone.
    const std::string nameField = csv ? CsvLine(name, "") : EscapeControlCharacters(name);
    const char separator = csv ? ',' : '\t';
    std::string row;
    // Rings are numbered by their place in ringLines, so that order must run from ring 1 upwards.
    for (size_t k = 0; k < ringLines.size(); ++k) {
        row = nameField;
        row += separator;
        row += std::to_string(k + 1);
        row += separator;
        // Marks where the ring's values begin. Only TABs from here on become commas, which leaves
        // the name field as CsvLine wrote it.
        const size_t fields = row.size();
        row += ringLines[k];
        if (csv)
            std::replace(row.begin() + std::ptrdiff_t(fields), row.end(), '\t', ',');
        out << row << lineEnd;
    }
}

} // namespace zv::batch
