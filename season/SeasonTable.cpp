// SPDX-License-Identifier: MIT
#include "season/SeasonTable.h"

#include "platform/Format.h"
#include "platform/TextFile.h"

namespace zv {

namespace {

// Turns season figures into text, from single numbers to columns, a clipboard block and per-day
// lines. Radiation figures and percentages go through Fixed, so a missing one reads NA in each
// output. Names and values are built as separate lists that match only by position, so a column
// added to one must be added to the other at the same place. The day lines keep a header and field
// order of their own, and the file writer just passes those lines on.
constexpr int kRadiationDecimals = 2;
constexpr int kPercentDecimals = 1;

std::string Fixed(double value, int decimals, char separator) {
    return IsSeasonNA(value) ? std::string("NA") : FormatFixed(value, decimals, separator);
}

// Puts the tab before each field but the first, so there is none at the end; an empty list gives
// an empty line.
std::string JoinTabs(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

} // namespace

// Only an absent decimals falls back to the default: a given 0 is kept and prints whole numbers.
std::string SeasonRadiationText(double value, std::optional<int> decimals, char separator) {
    return Fixed(value, decimals.value_or(kRadiationDecimals), separator);
}

std::string SeasonPercentText(double value, std::optional<int> decimals, char separator) {
    return Fixed(value, decimals.value_or(kPercentDecimals), separator);
}

std::vector<std::string> SeasonColumnNames(const std::string& prefix) {
    std::vector<std::string> names;
    for (const char* name :
         {"extra", "above_dir", "above_dif", "above_tot", "trans_dir", "trans_dif", "trans_tot",
          "dir_pct", "dif_pct", "tot_pct", "sun_minutes", "penetration_minutes"})
        names.push_back(prefix + name);
    return names;
}

// The order must follow SeasonColumnNames, since nothing else ties a value to its name. A given
// decimals applies to radiation figures and percentages alike; the minute counts are whole numbers
// and ignore it.
std::vector<std::string> SeasonColumnValues(const TSeasonFigures& f, std::optional<int> decimals,
                                            char s) {
    return {SeasonRadiationText(f.Extra, decimals, s),
            SeasonRadiationText(f.AboveDir, decimals, s),
            SeasonRadiationText(f.AboveDif, decimals, s),
            SeasonRadiationText(f.AboveTot, decimals, s),
            SeasonRadiationText(f.TransDir, decimals, s),
            SeasonRadiationText(f.TransDif, decimals, s),
            SeasonRadiationText(f.TransTot, decimals, s),
            SeasonPercentText(f.DirPct, decimals, s),
            SeasonPercentText(f.DifPct, decimals, s),
            SeasonPercentText(f.TotPct, decimals, s),
            std::to_string(f.SunMinutes),
            std::to_string(f.PenetrationMinutes)};
}

std::string SeasonBlock(const TSeasonFigures& period, char decimalSeparator, bool unknownMinutes) {
    std::vector<std::string> names = SeasonColumnNames("");
    std::vector<std::string> values = SeasonColumnValues(period, std::nullopt, decimalSeparator);
    // Name and value are added under the same condition, which keeps the two lines equally long.
    if (unknownMinutes) {
        names.push_back("unknown_minutes");
        values.push_back(std::to_string(period.UnknownMinutes));
    }
    return JoinTabs(names) + "\r\n" + JoinTabs(values) + "\r\n";
}

std::vector<std::string> SeasonDayLines(const TSeasonResult& result, std::optional<int> decimals,
                                        bool unknownMinutes) {
    std::vector<std::string> lines;
    lines.reserve(result.Days.size() + 1);
    // The leading std::string makes each + a string concatenation; two plain literals could not be
    // added. The minute counts come before the figures here, unlike in SeasonColumnNames, and
    // dif_pct and tot_pct are left out.
    lines.push_back(std::string("month\tday\tday_of_year\tsun_minutes\tpenetration_minutes") +
                    (unknownMinutes ? "\tunknown_minutes" : "") +
                    "\textra\tabove_dir\tabove_dif\tabove_tot\ttrans_dir\ttrans_dif\ttrans_tot"
                    "\tdir_pct");
    for (const TSeasonDayFigures& day : result.Days) {
        const TSeasonFigures& f = day.Figures;
        std::vector<std::string> fields = {
            std::to_string(day.Month), std::to_string(day.Day), std::to_string(day.DayOfYear),
            std::to_string(f.SunMinutes), std::to_string(f.PenetrationMinutes)};
        // Must use the same condition and place as the header, or the later fields shift by one
        // column.
        if (unknownMinutes)
            fields.push_back(std::to_string(f.UnknownMinutes));
        for (const double figure :
             {f.Extra, f.AboveDir, f.AboveDif, f.AboveTot, f.TransDir, f.TransDif, f.TransTot})
            fields.push_back(SeasonRadiationText(figure, decimals, '.'));
        fields.push_back(SeasonPercentText(f.DirPct, decimals, '.'));
        lines.push_back(JoinTabs(fields));
    }
    return lines;
}

void WriteSeasonDays(const std::string& fileName, const TSeasonResult& result,
                     std::optional<int> decimals, bool unknownMinutes) {
    TTextFileWriter file(fileName, TTextFileWriter::TLineEnd::Lf);
    for (const std::string& line : SeasonDayLines(result, decimals, unknownMinutes))
        file.WriteLine(line);
    file.Close();
}

// The escapes are superscript minus, two and one, giving exponents -2 and -1.
std::string SeasonUnitText(TSeasonUnits units) {
    return units == TSeasonUnits::Mol ? "mol m\u207b\u00b2 d\u207b\u00b9"
                                      : "MJ m\u207b\u00b2 d\u207b\u00b9";
}

} // namespace zv
