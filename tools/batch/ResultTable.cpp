/*
 * Builds the header and the rows of the TAB-separated table of figures, one row per photograph.
 * The header and the rows are put together separately, so the two must keep the same order: the
 * name, three openness percentages, then two columns for each sun request. A row's Suns must
 * therefore follow the order of the requests given to the header. Neither text ends with a line
 * break.
 */
#include "tools/batch/ResultTable.h"

#include "platform/Format.h"

#include <charconv>

namespace zv::batch {

namespace {

// The shortest text that reads back as the same latitude, so that two
// requests differing in a late decimal get different column names.
std::string LatitudeText(double latitude) {
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room here. It writes no terminating zero, hence the end pointer.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, latitude);
    return std::string(text, written.ptr);
}

std::string Percent(double fraction, int decimals) {
    return FormatFixed(fraction * 100, decimals, '.');
}

} // namespace

std::string TableHeader(const std::vector<TSunRequest>& suns) {
    std::string header = "file\topenness\tsoc\tuoc";
    for (const TSunRequest& sun : suns) {
        // Latitude 51.5 on 21 June gives daylength_51.5_6_21.
        const std::string day = LatitudeText(sun.Latitude) + "_" + std::to_string(sun.Month) + "_" +
                                std::to_string(sun.Day);
        header += "\tdaylength_" + day + "\tpenetration_" + day;
    }
    return header;
}

std::string TableLine(const std::string& name, const TPhotoResult& result, int decimals) {
    std::string line = name;
    line += "\t" + Percent(result.Openness.MeanOpenness, decimals);
    line += "\t" + Percent(result.Openness.SiteFactorSOC, decimals);
    line += "\t" + Percent(result.Openness.SiteFactorUOC, decimals);
    for (const TSunResult& sun : result.Suns)
        line += "\t" + std::to_string(sun.DayLength) + "\t" + std::to_string(sun.Penetration);
    // These values arrive as finished text, so decimals does not affect them.
    for (const std::string& column : result.Canopy.Columns)
        line += "\t" + column;
    return line;
}

} // namespace zv::batch
