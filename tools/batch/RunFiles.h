// SPDX-License-Identifier: MIT
#pragma once

#include "tools/batch/BatchOptions.h"

#include <map>
#include <string>
#include <vector>

namespace zv::batch {

// Every result file the run writes for a photograph: .zvl, .sun, .png and
// .gf.tsv, each when its folder was given. A new kind of result file is
// added here, so that the checks against the run's own files cover it.
std::vector<std::string> ResultFilesOf(const TBatchOptions& options,
                                       const std::string& photographPath);

// The files a result file must never replace: the run's photographs and its
// folders' settings files, known by the file they are (links followed, and
// on POSIX systems hard links too), not by the path that names them.
class TRunInputs {
public:
    void Add(const std::string& path, const std::string& what);
    // "the input PATH" or "the settings file PATH" when path reaches one of
    // them; empty otherwise (also when nothing is at path yet).
    std::string Clash(const std::string& path) const;

private:
    std::map<std::string, std::string> Known; // file identity -> "what path"
};

} // namespace zv::batch
