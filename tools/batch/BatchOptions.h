// SPDX-License-Identifier: MIT
#pragma once

#include "settings/SettingsFields.h"
#include "sun/uSunInfo.h"
#include "tools/batch/CameraOptions.h"
#include "tools/batch/CanopyOptions.h"
#include "tools/batch/MaskOptions.h"
#include "tools/batch/SeasonOptions.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::batch {

// A command line the tool cannot run: exit status 2 with the usage text.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the table is written: TAB-separated with escaped names, or RFC 4180
// CSV with names quoted where needed.
enum class TTableFormat { Tsv, Csv };

struct TBatchOptions {
    std::vector<std::string> Paths;
    bool Recursive = false;
    // Settings-line fields given on the command line, by field index, as
    // typed (numbers with '.'); already checked to be numbers.
    std::map<int, std::string> FieldOverrides;
    // `--sun LAT MONTH DAY` requests, valid by the sun panel's rules.
    std::vector<TSunInfo> Suns;
    bool FitCircle = false; // the web on each photograph's image circle
    std::string OutputFile; // empty: standard output
    int Decimals = 1;
    bool Crlf = false;
    TTableFormat Format = TTableFormat::Tsv;
    bool Quiet = false; // no progress line, no warnings
    // --files-from: the list's paths, one a line (NUL-separated with --null),
    // are taken where the option stood among the paths.
    std::string FilesFrom; // "-": standard input
    bool NullSeparated = false;
    std::string ZvlDir;
    std::string SunFileDir;
    std::string OverlayDir;
    int Jobs = 0; // 0: one per processor the process may use
    TCanopyOptions Canopy;
    TSeasonOptions Season;
    TCameraOptions Camera;
    TMaskOptions Mask;
    // Bytes the photographs held at once may take; 0: from the memory
    // available at the start of the run. Not an option of the command line.
    int64_t MemoryBudget = 0;
    // Bytes one photograph may need at most; 0: from the memory available
    // (unlimited with a MemoryBudget). Not an option of the command line.
    int64_t MemoryRoom = 0;
    bool Help = false;
    bool Version = false;
};

// Reads the arguments after the program name; `--files-from -` reads the
// list from standardInput. Throws EUsageError.
TBatchOptions ParseBatchOptions(const std::vector<std::string>& args);
TBatchOptions ParseBatchOptions(const std::vector<std::string>& args, std::istream& standardInput);

// The full help, and the two lines shown after a usage error.
std::string UsageText();
std::string ShortUsageText();

} // namespace zv::batch
