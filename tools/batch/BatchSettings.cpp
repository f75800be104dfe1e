// SPDX-License-Identifier: MIT
#include "tools/batch/BatchSettings.h"

#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"

namespace zv::batch {

namespace {

// An option's number as the settings file would hold it, so that it goes
// through the same conversion as a stored value and gives the same double.
std::string AsSettingsText(std::string text) {
    for (char& c : text)
        if (c == '.')
            c = FormatSettings().DecimalSeparator;
    return text;
}

} // namespace

TSettingsLookup::TSettingsLookup(std::map<int, std::string> overrides)
    : Overrides(std::move(overrides)) {}

const TSettingsLookup::TFolder& TSettingsLookup::Folder(const std::string& folder) {
    const auto known = Folders.find(folder);
    if (known != Folders.end())
        return known->second;
    TFolder& entry = Folders[folder];
    const std::string fileName = folder + kSettingsFileName;
    entry.HasFile = FileExists(fileName);
    // Told once for the folder, as a photograph in its place would be.
    const std::string oddity = SettingsFileOddity(fileName);
    if (!oddity.empty())
        Warnings.push_back(fileName + ": warning: " + oddity +
                           "; its folder's photographs are analysed without it");
    if (entry.HasFile) {
        try {
            entry.Lines = ReadSettingsLines(fileName);
        } catch (const EInOutError& e) {
            entry.Error = e.what();
        }
    }
    return entry;
}

std::vector<std::string> TSettingsLookup::FieldsFor(const std::string& name, const TFolder& folder,
                                                    bool& found) const {
    std::vector<std::string> fields;
    const auto line = FindSettingsLine(folder.Lines, name);
    found = line.has_value();
    if (line) {
        fields = SplitSettingsFields(*line);
    } else if (!Overrides.empty()) {
        // Without a stored line the fresh window's values stand in for one, so
        // that options go through the same rules as stored values. The name
        // field is not read, and a name holding a TAB would shift the others.
        const TWindowSettings fresh = FreshWindowSettings();
        fields = SplitSettingsFields(FormatSettingsLine("", fresh.BWInfo, fresh.GridLoc,
                                                        fresh.ReductionPercent, fresh.LensType,
                                                        fresh.ViewAngle));
    }
    for (const auto& [index, text] : Overrides) {
        const size_t at = size_t(index);
        // A 10-field line gains the lens type; a line too short to be read
        // stays short and is reported as malformed.
        if (at >= fields.size() && fields.size() >= size_t(kSettingsFieldsRead))
            fields.resize(at + 1);
        if (at < fields.size())
            fields[at] = AsSettingsText(text);
    }
    return fields;
}

TWindowSettings TSettingsLookup::SettingsFor(const std::string& photographPath,
                                             std::string& warning) {
    warning.clear();
    const TFolder& folder = Folder(ExtractFilePath(photographPath));
    if (!folder.Error.empty())
        throw EInOutError(folder.Error);
    TWindowSettings settings = FreshWindowSettings();
    bool found = false;
    const std::vector<std::string> fields =
        FieldsFor(ExtractFileName(photographPath), folder, found);
    if (folder.HasFile && !found)
        warning = std::string(kSettingsFileName) + " has no line for it; analysed with the " +
                  (Overrides.empty() ? "defaults" : "defaults and the options");
    if (!fields.empty())
        ApplySettingsFields(fields, settings);
    return settings;
}

} // namespace zv::batch
