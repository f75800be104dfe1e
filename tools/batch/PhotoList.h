// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv::batch {

// One photograph to analyse, or a named path that is not one.
struct TPhotoEntry {
    std::string Path;  // as given, or folder as given + '/' + name
    std::string Error; // non-empty: this path fails with this reason
};

// Expands the paths in order: a file stands for itself, a folder for its
// photographs in byte order of their names (and, with recursive, for the
// photographs of its sub-folders, each at its name's place in that order).
// Other files in a folder are skipped; a named file that is not a photograph
// and a path that does not exist become entries with an Error. warnings gets
// one "PATH: warning: ..." line for each named folder that holds no
// photograph and for each folder, pipe or device named like a photograph
// that is skipped.
std::vector<TPhotoEntry> ListPhotographs(const std::vector<std::string>& paths, bool recursive,
                                         std::vector<std::string>& warnings);

// The name to print for each entry: the file name alone when every
// photograph (entry without Error) lies in the same folder, else the path.
std::vector<std::string> DisplayNames(const std::vector<TPhotoEntry>& entries);

} // namespace zv::batch
