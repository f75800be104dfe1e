// SPDX-License-Identifier: MIT
#include "tools/batch/PhotoList.h"

#include "image/uPhotograph.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zv::batch {

namespace fs = std::filesystem;

namespace {

// A slash already at the end is kept single: "a/" and "b.jpg" give "a/b.jpg".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Appends to out and warnings and calls itself for sub-folders, so a sub-folder's photographs land
// between its neighbours' by name.
void AddFolder(const std::string& folder, bool recursive, std::vector<TPhotoEntry>& out,
               std::vector<std::string>& warnings) {
    // With an error code the iterator reports failure instead of throwing, so one unreadable
    // folder becomes a failed entry and the other paths are still listed.
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        out.push_back({folder, "cannot read folder: " + error.message()});
        return;
    }
    // The names are gathered before any is used because a directory is read in no specified order.
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        names.push_back(it->path().filename().string());
    }
    // A failed increment also puts the iterator at its end, where the loop stops as if the listing
    // were complete. This test keeps a shortened list from passing as the whole folder; the names
    // read so far are dropped.
    if (error) {
        out.push_back({folder, "cannot read folder: " + error.message()});
        return;
    }
    // std::string orders by unsigned bytes.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = JoinPath(folder, name);
        std::error_code statError;
        // The status follows links, so a link to a photograph counts as a regular file and a link
        // to a folder as a folder.
        const fs::file_status status = fs::status(path, statError);
        if (fs::is_directory(status)) {
            if (recursive)
                AddFolder(path, recursive, out, warnings);
            else if (IsPhotographFileName(name))
                warnings.push_back(path + ": warning: a folder, not a photograph; skipped");
        } else if (!fs::is_regular_file(status) && fs::exists(status) &&
                   IsPhotographFileName(name)) {
            // The exists test in the condition leaves out names whose status gave no file type;
            // those are judged by their error code in the last branch.
            warnings.push_back(path + ": warning: not a regular file (a pipe or device); skipped");
        } else if (fs::is_regular_file(status) && IsPhotographFileName(name)) {
            out.push_back({path, ""});
        } else if (statError && statError != std::errc::no_such_file_or_directory &&
                   IsPhotographFileName(name)) {
            // A link in a circle, or one whose target cannot be looked at.
            warnings.push_back(path + ": warning: " + SystemReason(statError.value()) +
                               "; skipped");
        }
    }
}

} // namespace

// Nothing is merged: a photograph named twice, or named both by itself and through its folder,
// gets an entry each time.
std::vector<TPhotoEntry> ListPhotographs(const std::vector<std::string>& paths, bool recursive,
                                         std::vector<std::string>& warnings) {
    std::vector<TPhotoEntry> out;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (fs::is_directory(status)) {
            // out already holds the entries of earlier paths, so only growth from this size shows
            // that the folder contributed something.
            const size_t before = out.size();
            AddFolder(path, recursive, out, warnings);
            // A folder that cannot be read has its error entry already.
            if (out.size() == before)
                warnings.push_back(path + ": warning: no photograph (.jpg or .bmp) in this folder" +
                                   (recursive ? " or below" : ""));
        } else if (!fs::exists(status))
            out.push_back({path, error && error != std::errc::no_such_file_or_directory
                                     ? SystemReason(error.value())
                                     : "no such file or folder"});
        else if (!IsPhotographFileName(ExtractFileName(path)))
            out.push_back({path, "not a photograph (.jpg or .bmp)"});
        else
            out.push_back({path, ""});
    }
    return out;
}

std::vector<std::string> DisplayNames(const std::vector<TPhotoEntry>& entries) {
    // Compares folders by absolute, normalised path, so "a.jpg" and "./b.jpg" share one. Links are
    // not resolved: a folder reached under two names counts as two.
    const auto folderOf = [](const std::string& path) {
        return fs::absolute(fs::path(path)).lexically_normal().parent_path();
    };
    // Paths that are not photographs print no result line and do not count.
    bool sameFolder = true;
    // Comparing each photograph with the first is enough, since folders that equal the first equal
    // each other.
    const TPhotoEntry* first = nullptr;
    for (const TPhotoEntry& entry : entries) {
        if (!entry.Error.empty())
            continue;
        if (!first)
            first = &entry;
        else if (folderOf(entry.Path) != folderOf(first->Path))
            sameFolder = false;
    }
    std::vector<std::string> names;
    // An entry with an Error keeps its full path even when the photographs print as bare names.
    for (const TPhotoEntry& entry : entries)
        names.push_back(sameFolder && entry.Error.empty() ? ExtractFileName(entry.Path)
                                                          : entry.Path);
    return names;
}

} // namespace zv::batch
