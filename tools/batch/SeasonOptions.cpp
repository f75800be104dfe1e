// SPDX-License-Identifier: MIT
#include "tools/batch/SeasonOptions.h"

#include "tools/batch/BatchOptions.h"
#include "tools/batch/OptionNumbers.h"

#include <cctype>
#include <functional>
#include <map>

namespace zv::batch {

namespace {

// MM-DD, one or two digits each.
TSeasonDate Date(const std::string& option, const std::string& text) {
    // The text splits at its first dash, so "3-5-7" leaves "5-7" for the day and "-3-5" leaves an
    // empty month; both then fail the digit test.
    const size_t dash = text.find('-');
    const auto digits = [](const std::string& part) {
        // std::stoi below relies on this: an empty part would make it throw std::invalid_argument,
        // and two digits keep each number between 0 and 99.
        if (part.empty() || part.size() > 2)
            return false;
        // The cast is needed because std::isdigit is undefined for a negative char, such as a byte
        // of a UTF-8 letter.
        for (const char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    if (dash != std::string::npos && digits(text.substr(0, dash)) &&
        digits(text.substr(dash + 1))) {
        const TSeasonDate date{std::stoi(text.substr(0, dash)), std::stoi(text.substr(dash + 1))};
        // A text of the right shape that names no day, such as "02-30", gets its own message;
        // "2/30" has no dash and falls through to the last throw.
        if (IsSeasonDate(date))
            return date;
        throw EUsageError(option + ": " + text +
                          " is not a day of the year (MM-DD; February has 28 days)");
    }
    throw EUsageError(option + ": '" + text + "' is not a date MM-DD");
}

// Turns the field a settings check complains about back into the option that was typed. Latitude,
// start and end share --season, so WhatOf has to tell them apart.
std::string OptionOf(TSeasonField field) {
    switch (field) {
    case TSeasonField::Latitude:
    case TSeasonField::Start:
    case TSeasonField::End:
        return "--season";
    case TSeasonField::Kt:
        return "--kt";
    case TSeasonField::BeamFraction:
        return "--beam-fraction";
    case TSeasonField::SpectralFraction:
        return "--spectral-fraction";
    case TSeasonField::Transmissivity:
        return "--transmissivity";
    case TSeasonField::Elevation:
        return "--elevation";
    case TSeasonField::SolarConstant:
        return "--solar-constant";
    }
    return "--season";
}

// --season takes three values, so its messages name the one at fault, with a trailing space
// because the reason follows directly. The other options take one value and add nothing.
std::string WhatOf(TSeasonField field) {
    switch (field) {
    case TSeasonField::Latitude:
        return "the latitude ";
    case TSeasonField::Start:
        return "the start date ";
    case TSeasonField::End:
        return "the end date ";
    default:
        return "";
    }
}

} // namespace

// The readers capture by reference and run within this call, so building the table takes no value.
// An unknown option returns false before anything is taken, which leaves its values for another
// reader.
bool ReadSeasonOption(const std::string& arg, const TOptionValues& values, TSeasonOptions& o) {
    TSeasonSettings& s = o.Settings;
    const auto number = [&] { return ReadNumber(arg, values.Take(arg)); };
    using TReader = std::function<void()>;
    const std::map<std::string, TReader> dependent = {
        {"--kt", [&] { s.Kt = number(); }},
        {"--beam-fraction",
         [&] {
             // Taken once into a local because the text is tested before it is read as a number. A
             // later "--beam-fraction 0.4" clears BeamFromKt again, so the last use of the option
             // decides.
             const std::string text = values.Take(arg);
             s.BeamFromKt = text == "spitters";
             if (!s.BeamFromKt)
                 s.BeamFraction = ReadNumber(arg, text);
         }},
        {"--spectral-fraction", [&] { s.SpectralFraction = number(); }},
        {"--transmissivity", [&] { s.Transmissivity = number(); }},
        {"--elevation", [&] { s.Elevation = number(); }},
        {"--solar-constant", [&] { s.SolarConstant = number(); }},
        {"--sky",
         [&] {
             const std::string text = values.Take(arg);
             // Refusing other words first lets the conditional below treat whatever is not soc as
             // uoc.
             if (text != "uoc" && text != "soc")
                 throw EUsageError(arg + ": '" + text + "' is neither uoc nor soc");
             s.Sky = text == "soc" ? TSeasonSky::SOC : TSeasonSky::UOC;
         }},
        {"--units",
         [&] {
             const std::string text = values.Take(arg);
             if (text != "mol" && text != "mj")
                 throw EUsageError(arg + ": '" + text + "' is neither mol nor mj");
             s.Units = text == "mj" ? TSeasonUnits::MJ : TSeasonUnits::Mol;
         }},
        {"--season-file",
         [&] {
             o.DayFilesDir = values.Take(arg);
             if (o.DayFilesDir.empty())
                 throw EUsageError(arg + " needs a folder name");
         }},
    };
    if (arg == "--season") {
        // Separate statements fix the order in which the values are taken: latitude, start, end.
        s.Latitude = number();
        s.Start = Date(arg, values.Take(arg));
        s.End = Date(arg, values.Take(arg));
        // Set after all three values were read, since CheckSeasonOptions takes it as the sign that
        // a season was asked for.
        o.Columns = true;
        return true;
    }
    const auto reader = dependent.find(arg);
    if (reader == dependent.end())
        return false;
    // The value is read before the name is recorded, so an option whose value is refused does not
    // enter Dependent.
    reader->second();
    o.Dependent.push_back(arg);
    return true;
}

// Has to wait for the whole command line: --kt may stand before the --season that gives it a
// meaning.
void CheckSeasonOptions(const TSeasonOptions& o) {
    if (!o.Columns) {
        // The option typed first is named: "--kt 0.4 --sky soc" without --season complains about
        // --kt.
        if (!o.Dependent.empty())
            throw EUsageError(o.Dependent.front() + " needs --season LAT START END");
        return;
    }
    // A fault in the start date reads "--season: the start date " and the reason; one in Kt reads
    // "--kt: " and the reason.
    if (const auto problem = CheckSeasonSettings(o.Settings))
        throw EUsageError(OptionOf(problem->Field) + ": " + WhatOf(problem->Field) +
                          problem->Reason);
}

// The defaults are spelled out as text, so a changed default in the settings has to be changed
// here too.
std::string SeasonUsageText() {
    return "  --season LAT START END light over the days START to END (MM-DD, both\n"
           "                         included) at latitude LAT: adds season_extra,\n"
           "                         season_above_dir/dif/tot, season_trans_dir/dif/tot,\n"
           "                         season_dir_pct/dif_pct/tot_pct, season_sun_minutes,\n"
           "                         season_penetration_minutes\n"
           "  --kt KT                cloudiness, global / extraterrestrial (default 0.5)\n"
           "  --beam-fraction BF|spitters\n"
           "                         beam share of global radiation (default 0.5), or\n"
           "                         from KT\n"
           "  --spectral-fraction SF PAR share of global radiation (default 0.5)\n"
           "  --transmissivity TAU   clear-sky transmission coefficient (default 0.65)\n"
           "  --elevation M          site elevation in metres (default 0)\n"
           "  --sky uoc|soc          diffuse sky (default uoc)\n"
           "  --units mol|mj         mol m-2 d-1 of PAR (default) or MJ m-2 d-1 global\n"
           "  --solar-constant W     W m-2, at most 100000 (default 1367)\n"
           "  --season-file DIR      write each photograph's days DIR/NAME.season.tsv\n";
}

} // namespace zv::batch
