// SPDX-License-Identifier: MIT
#include "model/ResultColumns.h"

#include "platform/EscapeText.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>

namespace zv {

namespace {

constexpr int kWindowDecimals = 1; // as the window's labels and results line

std::string Percent(double fraction, int decimals) {
    // A figure with no known pixel under it.
    if (fraction != fraction)
        return "NA";
    return FormatFixed(fraction * 100, decimals, '.');
}

std::string Weight(double value) {
    return FormatFixed(value, 3, '.'); // as the settings line stores it
}

} // namespace

std::string OpennessHeader() {
    return "openness\tsoc\tuoc";
}

std::string OpennessCells(const TOpennessResult& result, int decimals) {
    return Percent(result.MeanOpenness, decimals) + "\t" + Percent(result.SiteFactorSOC, decimals) +
           "\t" + Percent(result.SiteFactorUOC, decimals);
}

std::string CoveredCell(const TOpennessResult& result, int decimals) {
    return Percent(result.Covered, decimals);
}

std::string SunDayName(double latitude, int month, int day) {
    // Shortest round trip, so that two days differing in a late decimal get
    // different names.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, latitude);
    return std::string(text, written.ptr) + "_" + std::to_string(month) + "_" + std::to_string(day);
}

std::string WebCircleHeader() {
    return "center_x\tcenter_y\tradius";
}

std::string WebCircleCells(const TGridLoc& loc) {
    return std::to_string(loc.CenterX) + "\t" + std::to_string(loc.CenterY) + "\t" +
           std::to_string(loc.Radius);
}

bool ResultRowsCovered(const std::vector<TResultRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const TResultRow& row) { return row.UnknownPixels; });
}

std::string ResultRowsHeader(bool covered) {
    return "file\ttime\t" + OpennessHeader() + (covered ? "\tcovered" : "") +
           "\tthreshold\tred\tgreen\tblue\t" + WebCircleHeader() +
           "\tnorth\treduction\tlens\tview_angle\tlatitude\tmonth\tday\tdaylength\tpenetration" +
           (covered ? "\tunknown" : "");
}

std::string ResultRowCells(const TResultRow& row, bool covered) {
    // Escaped as the batch table escapes it: a TAB or line break in a name
    // would otherwise split its row.
    std::string line = EscapeControlCharacters(row.Photograph);
    // Each cell appended after its TAB, piece by piece: GCC 12 warns falsely
    // (-Wrestrict) about "\t" + a temporary in optimised builds.
    const auto cell = [&line](const std::string& text) {
        line += '\t';
        line += text;
    };
    cell(row.Time);
    cell(OpennessCells(row.Openness, kWindowDecimals));
    if (covered)
        cell(CoveredCell(row.Openness, kWindowDecimals));
    for (double weight : {row.Exposure.GetThreshold(), row.Exposure.GetRedWeight(),
                          row.Exposure.GetGreenWeight(), row.Exposure.GetBlueWeight()})
        cell(Weight(weight));
    cell(WebCircleCells(row.Web));
    cell(Weight(row.Web.North));
    // What reads the centre and radius back: the image they are pixels of
    // and the projection they were used with.
    cell(std::to_string(row.Reduction));
    cell(std::to_string(row.LensType));
    cell(FormatFixed(row.ViewAngle, 2, '.'));
    if (row.Sun) {
        cell(FormatFixed(row.Sun->Latitude, 1, '.'));
        cell(std::to_string(row.Sun->Month));
        cell(std::to_string(row.Sun->Day));
        cell(std::to_string(row.Sun->DayLength));
        cell(std::to_string(row.Sun->Penetration));
        if (covered)
            cell(std::to_string(row.Sun->Unknown));
    } else {
        line += covered ? "\t\t\t\t\t\t" : "\t\t\t\t\t"; // the sun's fields left empty
    }
    return line;
}

std::string ResultTableText(const std::vector<TResultRow>& rows, const std::string& lineEnd) {
    const bool covered = ResultRowsCovered(rows);
    std::string text = ResultRowsHeader(covered) + lineEnd;
    for (const TResultRow& row : rows)
        text += ResultRowCells(row, covered) + lineEnd;
    return text;
}

} // namespace zv
