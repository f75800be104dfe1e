// SPDX-License-Identifier: MIT
#include "tools/batch/RunFiles.h"

#include "tools/batch/BatchAnalysis.h"

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv::batch {

namespace {

// What path leads to, or empty when nothing is there.
std::string Identity(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    // canonical resolves links and relative parts, so different spellings of one file compare
    // equal.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
#else
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {};
    // Device and inode number together name a file, whatever path or hard link leads to it.
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
#endif
}

} // namespace

std::vector<std::string> ResultFilesOf(const TBatchOptions& options,
                                       const std::string& photographPath) {
    std::vector<std::string> files;
    // The first pair spells out the type for the rest of the list. Pointers spare copying the
    // folder names, and an empty folder means that kind of file was not requested.
    for (const auto& [folder, ext] : {std::pair{&options.ZvlDir, ".zvl"},
                                      {&options.SunFileDir, ".sun"},
                                      {&options.OverlayDir, ".png"},
                                      {&options.Canopy.GapFractionsDir, ".gf.tsv"},
                                      {&options.Season.DayFilesDir, ".season.tsv"}})
        if (!folder->empty())
            files.push_back(ResultFilePath(*folder, photographPath, ext));
    return files;
}

void TRunInputs::Add(const std::string& path, const std::string& what) {
    // A path with nothing there is not recorded. When two paths reach one file, emplace keeps the
    // first description.
    const std::string id = Identity(path);
    if (!id.empty())
        Known.emplace(id, what + " " + path);
}

std::string TRunInputs::Clash(const std::string& path) const {
    // A path where nothing exists has an empty identity, which Add never stores, so it cannot
    // clash.
    const auto known = Known.find(Identity(path));
    return known == Known.end() ? std::string() : known->second;
}

} // namespace zv::batch
