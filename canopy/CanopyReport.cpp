// SPDX-License-Identifier: MIT
#include "canopy/CanopyReport.h"

#include "platform/Format.h"
#include "platform/TextFile.h"

namespace zv {

namespace {

// Formats a canopy result as text, either as one header and one value line for copying or as a
// table with a row per ring. Column names and values come from separate functions that must keep
// the same order and the same conditions for optional columns, or figures end up under the wrong
// heading. Both forms go through Text, which writes missing figures as NA, and Join, which puts
// tabs between the fields.
constexpr int kFigureDecimals = 2;
constexpr int kDifnDecimals = 3;
constexpr int kThresholdDecimals = 3;
constexpr int kAngleDecimals = 2;
constexpr int kGapFractionDecimals = 6;

std::string Text(const TMaybe& value, int decimals, char separator) {
    return value ? FormatFixed(*value, decimals, separator) : std::string("NA");
}

// The tab is added only once the line has text, so the first field must not be empty. The callers
// here start with a threshold, a ring angle or a column name.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

} // namespace

// The number of decimals is fixed: the decimals argument of CanopyColumnValues does not reach it.
std::string ThresholdText(double threshold, char decimalSeparator) {
    return FormatFixed(threshold, kThresholdDecimals, decimalSeparator);
}

// The LAI-2000 names come last, so the first nine columns keep their places for every zone set.
std::vector<std::string> CanopyColumnNames(bool lai2000) {
    std::vector<std::string> names = {"threshold", "le",   "l",   "lx", "lxg1",
                                      "lxg2",      "difn", "mta", "x"};
    if (lai2000) {
        names.push_back("lai2000");
        names.push_back("difn2000");
    }
    return names;
}

std::vector<std::string> CanopyColumnValues(const TCanopyResult& result, double threshold,
                                            std::optional<int> decimals, char decimalSeparator) {
    const TCanopyEstimates& e = result.Estimates;
    // A given decimals value replaces both defaults, so DIFN loses its extra decimal and all
    // figures share one precision.
    const int figure = decimals.value_or(kFigureDecimals);
    const int difn = decimals.value_or(kDifnDecimals);
    const char s = decimalSeparator;
    // Must follow the order in CanopyColumnNames, where mta comes before x, unlike in
    // TCanopyEstimates.
    std::vector<std::string> values = {
        ThresholdText(threshold, s), Text(e.Le, figure, s),   Text(e.L, figure, s),
        Text(e.LX, figure, s),       Text(e.LXG1, figure, s), Text(e.LXG2, figure, s),
        Text(e.Difn, difn, s),       Text(e.Mta, figure, s),  Text(e.X, figure, s),
    };
    if (result.Lai2000) {
        values.push_back(Text(e.Lai2000, figure, s));
        values.push_back(Text(e.Difn2000, difn, s));
    }
    return values;
}

std::string CanopyCoveredText(const TCanopyResult& result, std::optional<int> decimals,
                              char decimalSeparator) {
    // Covered is a share, so 0.875 becomes 87.5 percent. A missing share stays missing and is
    // written NA, not 0.
    const TMaybe percent = result.Covered ? TMaybe(*result.Covered * 100.0) : TMaybe(std::nullopt);
    return Text(percent, decimals.value_or(kDifnDecimals), decimalSeparator);
}

std::string CanopyBlock(const TCanopyResult& result, double threshold, char decimalSeparator,
                        bool covered) {
    std::vector<std::string> names = CanopyColumnNames(result.Lai2000);
    std::vector<std::string> values =
        CanopyColumnValues(result, threshold, std::nullopt, decimalSeparator);
    // Name and value are added under the same condition to keep the two lines equally long.
    if (covered) {
        names.push_back("canopy_covered");
        values.push_back(CanopyCoveredText(result, std::nullopt, decimalSeparator));
    }
    return Join(names) + "\r\n" + Join(values) + "\r\n";
}

std::vector<std::string> RingColumnNames(size_t segments, bool lai2000) {
    std::vector<std::string> names = {"from", "to", "centre", "pixels", "sky", "gap_fraction"};
    // Numbered from 1, while the segments are stored from index 0.
    for (size_t j = 1; j <= segments; ++j)
        names.push_back("segment_" + std::to_string(j));
    if (lai2000)
        names.push_back("apparent_clumping");
    return names;
}

std::vector<std::string> RingTableLines(const TCanopyResult& result, char decimalSeparator) {
    const char s = decimalSeparator;
    // The first ring can speak for all, because EstimateCanopy stores an entry for each segment
    // even when it has no pixels. Without rings only the header line is left, with no segment
    // columns.
    const size_t segments =
        result.Rings.empty() ? 0 : result.Rings.front().SegmentGapFractions.size();
    std::vector<std::string> lines = {Join(RingColumnNames(segments, result.Lai2000))};
    for (const TRingResult& ring : result.Rings) {
        std::vector<std::string> fields = {
            FormatFixed(ring.Ring.From, kAngleDecimals, s),
            FormatFixed(ring.Ring.To, kAngleDecimals, s),
            FormatFixed(ring.Ring.Centre, kAngleDecimals, s),
            std::to_string(ring.Pixels),
            std::to_string(ring.SkyPixels),
            Text(ring.GapFraction, kGapFractionDecimals, s),
        };
        // These are the fractions as counted, while the gap_fraction column holds the mean after
        // the saturation value. A ring whose segments are all 0 therefore shows 0.000045 there.
        for (const TMaybe& gf : ring.SegmentGapFractions)
            fields.push_back(Text(gf, kGapFractionDecimals, s));
        // Has to match the condition in RingColumnNames, which adds the heading for this last
        // column.
        if (result.Lai2000)
            fields.push_back(Text(ring.ApparentClumping, kGapFractionDecimals, s));
        lines.push_back(Join(fields));
    }
    return lines;
}

// Adds nothing to the lines of RingTableLines, so changes to the table's columns belong there and
// in RingColumnNames.
void WriteRingTable(const std::string& fileName, const TCanopyResult& result,
                    char decimalSeparator) {
    TTextFileWriter file(fileName);
    for (const std::string& line : RingTableLines(result, decimalSeparator))
        file.WriteLine(line);
    file.Close();
}

} // namespace zv
