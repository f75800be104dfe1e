// SPDX-License-Identifier: MIT
#pragma once

#include "settings/SettingsFile.h"

#include <map>
#include <string>
#include <vector>

namespace zv::batch {

// Finds each photograph's line in its folder's "zvl.ini" (read once per
// folder, never written) and works out the window's state after "Resume
// setting" in a freshly started window. Not thread-safe: used before the
// workers start.
class TSettingsLookup {
public:
    // overrides: settings-line fields by index, numbers written with '.'.
    explicit TSettingsLookup(std::map<int, std::string> overrides);

    // Throws EConvertError for a malformed line, EInOutError for a settings
    // file that cannot be read. When the folder has a settings file without
    // a line for the photograph, warning gets a text saying so (a name in
    // another letter case or a line without TABs would otherwise pass
    // unnoticed); otherwise it is left empty.
    TWindowSettings SettingsFor(const std::string& photographPath, std::string& warning);

    // "PATH: warning: ..." lines about the folders so far, one for each
    // whose "zvl.ini" is a folder, pipe or device and so is not read.
    const std::vector<std::string>& FolderWarnings() const { return Warnings; }

private:
    struct TFolder {
        bool HasFile = false;
        std::vector<std::string> Lines;
        std::string Error; // reading failed
    };
    const TFolder& Folder(const std::string& folder);
    std::vector<std::string> FieldsFor(const std::string& name, const TFolder& folder,
                                       bool& found) const;

    std::map<int, std::string> Overrides;
    std::map<std::string, TFolder> Folders;
    std::vector<std::string> Warnings;
};

} // namespace zv::batch
