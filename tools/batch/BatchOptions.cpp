// SPDX-License-Identifier: MIT
#include "tools/batch/BatchOptions.h"

#include "image/uPhotograph.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/MaskFile.h"
#include "settings/SettingsFile.h"
#include "sun/uSunInfo.h"
#include "tools/batch/BatchAnalysis.h"
#include "tools/batch/OptionNumbers.h"
#include "tools/batch/PhotoList.h"
#include "tools/batch/RunFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace zv::batch {

namespace fs = std::filesystem;

namespace {

// Turns the command line into a TBatchOptions and reports what is wrong with it as EUsageError
// before a photograph is analysed. ParseBatchOptions walks the arguments with a TArgReader, hands
// the options to ReadOption and collects the rest as paths in their order. Values that replace a
// stored setting are checked at once but kept as text in FieldOverrides, under the number of their
// field. Checks that involve several options or the full list of paths wait until all arguments
// are read, and --help and --version return before them.
constexpr int kMaxDecimals = 10;
constexpr int kMaxJobs = 1024;

// A cursor over the arguments that hides whether a value was written as --name=value or as the
// next argument. An inline value goes before the arguments that follow. It refers to the caller's
// vector, which must outlive it.
class TArgReader {
public:
    explicit TArgReader(const std::vector<std::string>& args) : Args(args) {}
    bool AtEnd() const { return Next >= Args.size(); }
    // There is no bounds check, so callers test AtEnd first. The reference points into the
    // argument vector and stays valid while that does.
    const std::string& Take() { return Args[Next++]; }
    // The option of the next argument; of "--name=value" the name, its
    // value then being the option's first.
    std::string TakeOption() {
        const std::string& arg = Take();
        const size_t equals = arg.find('=');
        // Only long options are split, and at the first '=': "--output=a=b" gives the option
        // "--output" and the value "a=b", while "-q=1" comes back whole and then matches no option
        // here.
        if (arg.rfind("--", 0) != 0 || equals == std::string::npos)
            return arg;
        Inline = arg.substr(equals + 1);
        return arg.substr(0, equals);
    }
    // Whether an inline value is left that no option took.
    bool HasInline() const { return Inline.has_value(); }
    // Looks at the next value without consuming it, null when nothing is left, so that an option
    // with an optional value can decide whether to take it.
    const std::string* Peek() const {
        if (Inline)
            return &*Inline;
        return AtEnd() ? nullptr : &Args[Next];
    }
    // Takes the next value, whatever it looks like: a leading '-' is accepted, so that "--north
    // -90" works. An option with several values calls this once for each.
    const std::string& Value(const std::string& option) {
        if (Inline) {
            // The value moves to Taken because the caller gets a reference while Inline must
            // become empty: the next call then reads on in the arguments, so "--center=10 20"
            // yields 10 and then 20. The reference holds until another inline value is taken.
            Taken = std::move(*Inline);
            Inline.reset();
            return Taken;
        }
        if (AtEnd())
            throw EUsageError(option + " needs a value");
        return Take();
    }
    const std::string& PathValue(const std::string& option) {
        const std::string& value = Value(option);
        // An empty name can come from "--output=" or an empty argument. It must be refused because
        // an empty string in the options means that the option was not given.
        if (value.empty())
            throw EUsageError(option + " needs a folder or file name");
        return value;
    }

private:
    const std::vector<std::string>& Args;
    size_t Next = 0;
    // Set by TakeOption and emptied by Value; if it is still set after an option was read, that
    // option did not want a value.
    std::optional<std::string> Inline;
    std::string Taken; // the inline value once taken
};

// The number is read only to check it, and the text is stored as given. A repeated option replaces
// the earlier value.
void OverrideNumber(TBatchOptions& o, int field, const std::string& option,
                    const std::string& text) {
    ReadNumber(option, text);
    o.FieldOverrides[field] = text;
}

void OverrideInteger(TBatchOptions& o, int field, const std::string& option,
                     const std::string& text) {
    ReadInteger(option, text);
    o.FieldOverrides[field] = text;
}

// The web location's limits, checked here too so that a value beyond them is
// a usage error rather than one failure per photograph.
void OverrideWebPixels(TBatchOptions& o, int field, const std::string& option,
                       const std::string& name, const std::string& text) {
    const int value = ReadInteger(option, text);
    try {
        CheckWebPixels(name, text, value);
    } catch (const EConvertError& e) {
        // The limit check throws EConvertError, which main does not treat as a usage error; it is
        // thrown again as EUsageError with the option's name in front.
        throw EUsageError(option + ": " + e.what());
    }
    o.FieldOverrides[field] = text;
}

// Works like OverrideWebPixels: the text must read as a number first, then lie within the limits
// of CheckNorth, and either failure names the option.
void OverrideNorth(TBatchOptions& o, const std::string& option, const std::string& text) {
    const double value = ReadNumber(option, text);
    try {
        CheckNorth(text, value);
    } catch (const EConvertError& e) {
        throw EUsageError(option + ": " + e.what());
    }
    o.FieldOverrides[kNorthField] = text;
}

// Reads latitude, month and day in this order, one Value call each in its own statement, so the
// order of reading is fixed. Each --sun adds one more day to the list.
TSunInfo ReadSun(TArgReader& in) {
    const std::string option = "--sun";
    TSunInfo sun;
    sun.Latitude = ReadNumber(option, in.Value(option));
    sun.Month = ReadInteger(option, in.Value(option));
    sun.Day = ReadInteger(option, in.Value(option));
    // Valid when the sun panel would draw it.
    if (!IsValidSunDay(sun.Month, sun.Day, sun.Latitude))
        throw EUsageError("--sun: no such day (latitude -89.9 to 89.9, month 1 to 12, day "
                          "within the month, February 28)");
    return sun;
}

// Returns false when arg is not an option.
bool ReadOption(const std::string& arg, TArgReader& in, TBatchOptions& o) {
    // The readers of the other option groups see the arguments only through these two functions,
    // so inline values work for them too.
    const TOptionValues canopyValues{[&](const std::string& option) { return in.Value(option); },
                                     [&] { return in.Peek(); }};
    // The groups are asked in turn, and the first that knows the option takes its values and ends
    // the search. An option name used by a group therefore never reaches the table below.
    if (ReadCanopyOption(arg, canopyValues, o.Canopy) ||
        ReadSeasonOption(arg, canopyValues, o.Season) ||
        ReadCameraOption(arg, canopyValues, o.Camera) || ReadMaskOption(arg, canopyValues, o.Mask))
        return true;
    using TReader = std::function<void()>;
    // The table is built for each option because its functions refer to this call's arguments;
    // only the one that is looked up runs.
    const std::map<std::string, TReader> readers = {
        {"--help", [&] { o.Help = true; }},
        {"-h", [&] { o.Help = true; }},
        {"--quiet", [&] { o.Quiet = true; }},
        {"-q", [&] { o.Quiet = true; }},
        {"--null", [&] { o.NullSeparated = true; }},
        {"--files-from",
         [&] {
             // A second list would replace the first, and ParseBatchOptions remembers only one
             // place among the paths to insert it.
             if (!o.FilesFrom.empty())
                 throw EUsageError("--files-from: one list only");
             o.FilesFrom = in.PathValue(arg);
         }},
        {"--format",
         [&] {
             const std::string& text = in.Value(arg);
             if (text != "tsv" && text != "csv")
                 throw EUsageError("--format: '" + text + "' is neither tsv nor csv");
             o.Format = text == "csv" ? TTableFormat::Csv : TTableFormat::Tsv;
         }},
        {"--version", [&] { o.Version = true; }},
        {"--recursive", [&] { o.Recursive = true; }},
        {"--crlf", [&] { o.Crlf = true; }},
        {"--fit-circle", [&] { o.FitCircle = true; }},
        {"--threshold",
         [&] {
             const std::string& text = in.Value(arg);
             // The value is tried as the name of a threshold method first, and only otherwise must
             // it be a number, which then overrides the stored threshold.
             if (!ReadThresholdMethod(text, o.Canopy))
                 OverrideNumber(o, kThresholdField, arg, text);
         }},
        {"--weights",
         [&] {
             // Takes three values, in the order red, green, blue.
             for (int field : {kRedField, kGreenField, kBlueField})
                 OverrideNumber(o, field, arg, in.Value(arg));
         }},
        {"--center",
         [&] {
             // Two separate statements, so that x is certainly read before y.
             OverrideWebPixels(o, kCenterXField, arg, "centre x", in.Value(arg));
             OverrideWebPixels(o, kCenterYField, arg, "centre y", in.Value(arg));
         }},
        {"--radius", [&] { OverrideWebPixels(o, kRadiusField, arg, "radius", in.Value(arg)); }},
        {"--north", [&] { OverrideNorth(o, arg, in.Value(arg)); }},
        {"--reduction", [&] { OverrideInteger(o, kReductionField, arg, in.Value(arg)); }},
        {"--lens",
         [&] {
             const std::string& text = in.Value(arg);
             ReadIntegerIn(arg, text, 0, 2);
             o.FieldOverrides[kLensField] = text;
         }},
        {"--sun", [&] { o.Suns.push_back(ReadSun(in)); }},
        {"--decimals",
         [&] {
             o.Decimals = ReadIntegerIn(arg, in.Value(arg), 0, kMaxDecimals);
             // The canopy columns keep their own copy of the decimals; ParseBatchOptions passes it
             // on to the season columns after the loop.
             o.Canopy.Decimals = o.Decimals;
         }},
        {"--output", [&] { o.OutputFile = in.PathValue(arg); }},
        {"--zvl", [&] { o.ZvlDir = in.PathValue(arg); }},
        {"--sun-file", [&] { o.SunFileDir = in.PathValue(arg); }},
        {"--overlay", [&] { o.OverlayDir = in.PathValue(arg); }},
        {"--jobs", [&] { o.Jobs = ReadIntegerIn(arg, in.Value(arg), 1, kMaxJobs); }},
    };
    const auto reader = readers.find(arg);
    if (reader == readers.end())
        return false;
    reader->second();
    return true;
}

// Asks the file system first, which needs both files to exist. Otherwise it compares the resolved
// paths, which also works for a file not yet written: "out/a.zvl" and "out/../out/a.zvl" are the
// same. A path that cannot be resolved counts as different.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true; // also a hard link, or a link that weakly_canonical cannot follow
    const fs::path ca = fs::weakly_canonical(a, error);
    if (error)
        return false;
    const fs::path cb = fs::weakly_canonical(b, error);
    return !error && ca == cb;
}

// The table must replace none of the run's own files, also not through a
// link: an input, a folder's settings file, or a result file of the run.
void CheckOutputFile(const TBatchOptions& o) {
    if (o.OutputFile.empty())
        return;
    std::vector<std::string> warnings;
    // Folders are expanded here, so that the photographs found in them are compared as well as
    // those named. The warnings are not shown from here.
    const std::vector<TPhotoEntry> entries = ListPhotographs(o.Paths, o.Recursive, warnings);
    const fs::path output(o.OutputFile);
    // Throws at the first match, so the message names one conflict even when there are more.
    const auto refuse = [&](const std::string& what, const std::string& path) {
        throw EUsageError("--output: " + o.OutputFile + " is " + what + " " + path);
    };
    for (const TPhotoEntry& entry : entries) {
        // This comes before the test for an error, so that even an input which was listed with an
        // error is not overwritten. Such an entry has no settings or results compared.
        if (SameFile(output, entry.Path))
            refuse("the input", entry.Path);
        if (!entry.Error.empty())
            continue;
        const std::string settings = ExtractFilePath(entry.Path) + kSettingsFileName;
        if (SameFile(output, settings))
            refuse("the settings file", settings);
        for (const std::string& result : ResultFilesOf(o, entry.Path))
            if (SameFile(output, result))
                refuse("the result file", result);
    }
}

// One path a line, or NUL-separated as find -print0 writes them; an empty
// entry (the end of the last line) names nothing. The bytes are kept as they
// are: a path may hold any byte but the separator.
std::vector<std::string> ReadFileList(std::istream& in, bool nullSeparated) {
    std::vector<std::string> paths;
    std::string path;
    // getline also returns a last entry without a separator after it: "a", an empty line and "b"
    // give two paths, whether or not the list ends with a line feed.
    while (std::getline(in, path, nullSeparated ? '\0' : '\n'))
        if (!path.empty())
            paths.push_back(path);
    return paths;
}

std::vector<std::string> ReadFilesFrom(const TBatchOptions& o, std::istream& standardInput) {
    if (o.FilesFrom == "-") {
        std::vector<std::string> paths = ReadFileList(standardInput, o.NullSeparated);
        // Only bad() is tested, because reaching the end of the input sets the fail state as well
        // and is no error.
        if (standardInput.bad())
            throw EUsageError("--files-from: standard input: cannot read");
        return paths;
    }
    // Binary mode, since the list's bytes are to reach the paths unchanged.
    std::ifstream file(std::filesystem::path(o.FilesFrom), std::ios::binary);
    if (!file)
        throw EUsageError("--files-from: " + o.FilesFrom + ": " + SystemReason(errno));
    std::vector<std::string> paths = ReadFileList(file, o.NullSeparated);
    if (file.bad())
        throw EUsageError("--files-from: " + o.FilesFrom + ": cannot read");
    return paths;
}

} // namespace

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
    // The list for "--files-from -" comes from std::cin here; the other overload lets the caller
    // supply any stream in its place.
    return ParseBatchOptions(args, std::cin);
}

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args, std::istream& standardInput) {
    TBatchOptions o;
    TArgReader in(args);
    bool optionsEnded = false;
    size_t listAt = 0; // where the --files-from list goes among the paths
    while (!in.AtEnd()) {
        // After "--" everything is a path, so a photograph named "-odd.jpg" can be given.
        if (optionsEnded) {
            o.Paths.push_back(in.Take());
            continue;
        }
        // Not null, because arguments are left, and not an inline value, because one left over
        // from the option before has been refused below.
        const std::string* next = in.Peek();
        // The test for an empty argument must come first, as the next one reads its first
        // character. A lone "-" counts as a path too.
        if (next->empty() || (*next)[0] != '-' || *next == "-") {
            o.Paths.push_back(in.Take());
        } else if (*next == "--") {
            in.Take();
            optionsEnded = true;
        } else {
            const std::string arg = in.TakeOption();
            const bool wasList = !o.FilesFrom.empty();
            if (!ReadOption(arg, in, o))
                throw EUsageError("unknown option " + arg);
            // Catches "--quiet=yes". Left in place, the value would be taken for the next
            // argument.
            if (in.HasInline())
                throw EUsageError(arg + " takes no value");
            // True only for the option that set the list. With "a.jpg --files-from list b.jpg"
            // listAt becomes 1, and the listed paths go between the two photographs.
            if (!wasList && !o.FilesFrom.empty())
                listAt = o.Paths.size();
        }
    }
    // Leaves before the checks, so neither option needs a path. The whole line has been read by
    // now, so an unknown option next to --help is still an error.
    if (o.Help || o.Version)
        return o;
    if (o.NullSeparated && o.FilesFrom.empty())
        throw EUsageError("--null needs --files-from");
    // A list that turns out empty is accepted here: the demand for a path applies only when no
    // list was named.
    if (!o.FilesFrom.empty()) {
        const std::vector<std::string> listed = ReadFilesFrom(o, standardInput);
        o.Paths.insert(o.Paths.begin() + std::ptrdiff_t(listAt), listed.begin(), listed.end());
    } else if (o.Paths.empty())
        throw EUsageError("no photograph or folder given");
    // The table must never replace a photograph or a folder's settings.
    const std::string outputName = ExtractFileName(o.OutputFile);
    // Only the name is compared, so it is refused in any folder, even one that holds no such file
    // yet. CheckOutputFile later compares the actual files.
    if (IsPhotographFileName(outputName) || outputName == kSettingsFileName ||
        outputName == kSettingsScratchName || outputName == kMaskFileName)
        throw EUsageError("--output: " + o.OutputFile +
                          " is a photograph's or a settings file's name");
    if (!o.SunFileDir.empty() && o.Suns.empty())
        throw EUsageError("--sun-file needs at least one --sun");
    CheckCanopyOptions(o.Canopy);
    // Set after the loop, so the order of the options does not matter. --center stores x and y
    // together, so looking for x is enough.
    o.Mask.KeepCenter = o.FieldOverrides.count(kCenterXField) > 0;
    o.Mask.KeepRadius = o.FieldOverrides.count(kRadiusField) > 0;
    // Must come before CheckSeasonOptions, which is to see the final number.
    o.Season.Decimals = o.Canopy.Decimals;
    CheckSeasonOptions(o.Season);
    // Comes last because it needs all the paths and result folders, and because it searches the
    // folders, which the cheaper checks may make unnecessary.
    CheckOutputFile(o);
    return o;
}

std::string ShortUsageText() {
    return "Usage: zenvale2-batch [options] PATH...\n"
           "Try 'zenvale2-batch --help' for the options.\n";
}

std::string UsageText() {
    // The first literal becomes a std::string so that + joins the parts; two plain literals cannot
    // be added. The limits and defaults named in the text are written by hand, so a change to a
    // check or a default must be repeated here. The option groups with their own readers supply
    // their own paragraphs.
    return std::string(
               "Usage: zenvale2-batch [options] PATH...\n"
               "Analyses every photograph (JPEG, BMP, PNG, TIFF or camera raw) named or found\n"
               "in the folders given, with the settings stored for it in its folder's\n"
               "zvl.ini, and writes one tab-separated line per photograph: file, openness,\n"
               "soc, uoc (percent).\n"
               "\n"
               "Options (numbers with '.' as the decimal point; --option=VALUE is the same\n"
               "as --option VALUE):\n"
               "  --recursive            also the photographs of sub-folders\n"
               "  --files-from FILE      also the paths listed in FILE, one a line, where the\n"
               "                         option stands among the paths ('-': standard input)\n"
               "  --null                 the list's paths end with NUL bytes, as find -print0\n"
               "                         writes them\n"
               "  --threshold T          exposure threshold (0..1)\n"
               "  --weights R G B        red, green and blue weights (0..1)\n"
               "  --center X Y           web centre, reduced-image pixels (at most 1048576\n"
               "                         either way)\n"
               "  --radius R             web radius, reduced-image pixels (at most 1048576)\n"
               "  --north DEG            direction of north, degrees (at most 1e9 either way)\n"
               "  --reduction P          reduction percent\n"
               "  --lens 0|1|2           equidistant, equisolid angle, orthogonal\n"
               "  --fit-circle           put the web on each photograph's image circle, found\n"
               "                         from its dark surround; ignores a stored or given\n"
               "                         centre and radius and adds the columns center_x\n"
               "                         center_y radius (a photograph without a clear\n"
               "                         circle fails)\n"
               "  --sun LAT MONTH DAY    add day length and sun penetration of that day\n"
               "                         (repeatable)\n"
               "  --decimals N           decimals of the percentages (default 1)\n"
               "  --output FILE          write the table to FILE instead of standard output\n"
               "  --crlf                 end lines with CR LF instead of LF\n"
               "  --format tsv|csv       the table tab-separated (default) or as CSV (RFC 4180:\n"
               "                         commas, names quoted where needed and kept as they\n"
               "                         are)\n"
               "  -q, --quiet            no progress line and no warnings\n"
               "  --zvl DIR              write each photograph's cell openness file DIR/NAME.zvl\n"
               "  --sun-file DIR         write each photograph's sun penetration file "
               "DIR/NAME.sun\n"
               "  --overlay DIR          write DIR/NAME.png: black/white image, web and sun "
               "tracks\n"
               "  --jobs N               photographs analysed at once (default: processors);\n"
               "                         fewer while the photographs' images would not fit\n"
               "                         in three quarters of the memory available at the\n"
               "                         start (sizes read from the headers), so that no\n"
               "                         run drives the machine into swapping\n") +
           CanopyUsageText() + SeasonUsageText() + CameraUsageText() + MaskUsageText() +
           "  -h, --help, --version\n"
           "\n"
           "File names in the table have TAB, line feed, carriage return and backslash\n"
           "written as \\t, \\n, \\r and \\\\, other control characters and bytes that\n"
           "are not UTF-8 as \\xHH; in CSV only the bytes that are not UTF-8.\n"
           "\n"
           "Exit status: 0 all photographs analysed, 1 some failed or none was found,\n"
           "2 usage error.\n";
}

} // namespace zv::batch
