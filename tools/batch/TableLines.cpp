// SPDX-License-Identifier: MIT
#include "tools/batch/TableLines.h"

#include "model/ResultColumns.h"
#include "platform/EscapeText.h"
#include "platform/Format.h"
#include "tools/batch/CameraColumns.h"

#include <algorithm>

namespace zv::batch {

// Builds the result table as TAB-separated text and turns that text into CSV. TableHeader and
// TableLine must be called with the same covered flag and add their columns in the same order, or
// names and figures drift apart. TableLine also appends canopy, season and camera cells, whose
// names are not added here. The CSV functions take the finished TAB-separated text, so column
// order is decided in one place.
std::string TableHeader(const std::vector<TSunInfo>& suns, bool fitCircle, bool covered) {
    std::string header = "file\t" + OpennessHeader();
    if (covered)
        header += "\tcovered";
    for (const TSunInfo& sun : suns) {
        const std::string day = SunDayName(sun.Latitude, sun.Month, sun.Day);
        header += "\tdaylength_" + day + "\tpenetration_" + day;
        if (covered)
            header += "\tunknown_" + day;
    }
    if (fitCircle) {
        header += '\t';
        header += WebCircleHeader();
    }
    return header;
}

std::string TableLine(const std::string& name, const TPhotoResult& result, int decimals,
                      bool covered) {
    std::string line = EscapeControlCharacters(name);
    // Each cell appended after its TAB, piece by piece: GCC 12 warns falsely
    // (-Wrestrict) about "\t" + a temporary in optimised builds.
    const auto cell = [&line](const std::string& text) {
        line += '\t';
        line += text;
    };
    cell(OpennessCells(result.Openness, decimals));
    if (covered)
        cell(CoveredCell(result.Openness, decimals));
    for (const TSunInfo& sun : result.Suns) {
        cell(std::to_string(sun.DayLength));
        cell(std::to_string(sun.Penetration));
        if (covered)
            cell(std::to_string(sun.Unknown));
    }
    // Depends on the result and not on a flag, so the header's fitCircle has to agree with it.
    if (result.FittedWeb)
        cell(WebCircleCells(*result.FittedWeb));
    for (const std::string& column : result.Canopy.Columns)
        cell(column);
    for (const std::string& column : result.SeasonColumns)
        cell(column);
    // The share is a fraction: 0.874 is written as 87.4 with one decimal.
    if (covered && !result.SeasonColumns.empty()) {
        cell(std::to_string(result.Season.Period.UnknownMinutes));
        cell(FormatFixed(result.Season.Period.Covered * 100, decimals, '.'));
    }
    // Bypasses cell(), so the text must bring its own leading TAB.
    if (result.Camera)
        line += CameraCells(*result.Camera);
    return line;
}

std::string CsvHeader(const std::string& tsvHeader) {
    std::string header = tsvHeader;
    std::replace(header.begin(), header.end(), '\t', ',');
    return header;
}

// Takes the raw name, because the one in tsvLine is already escaped.
std::string CsvLine(const std::string& name, const std::string& tsvLine) {
    const std::string field = EscapeInvalidUtf8(name);
    std::string line;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        line = field;
    } else {
        line.push_back('"');
        // A name a"b.jpg becomes "a""b.jpg".
        for (const char c : field) {
            if (c == '"')
                line += '"'; // doubled
            line += c;
        }
        line += "\"";
    }
    // The escaped name ends at the first TAB: no escaped name holds one.
    const size_t rest = tsvLine.find('\t');
    if (rest != std::string::npos) {
        line += tsvLine.substr(rest);
        // Counts back from the end so that a TAB inside the name survives: for the tail
        // "\t1.0\t2.0" just the last 8 characters are searched.
        std::replace(line.end() - std::ptrdiff_t(tsvLine.size() - rest), line.end(), '\t', ',');
    }
    return line;
}

} // namespace zv::batch
