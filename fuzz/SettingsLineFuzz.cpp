// SPDX-License-Identifier: MIT
// Any bytes as the text of a settings file: every line is split and applied
// as "Resume setting" applies it, then formatted back. A malformed line may
// only throw EConvertError.

#include "platform/Errors.h"
#include "settings/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : zv::SplitSettingsText(text)) {
        const std::vector<std::string> fields = zv::SplitSettingsFields(line);
        zv::TWindowSettings settings = zv::FreshWindowSettings();
        try {
            zv::ApplySettingsFields(fields, settings);
        } catch (const zv::EConvertError&) {
        }
        zv::FindSettingsLine({line}, fields.empty() ? std::string() : fields[0]);
        zv::FormatSettingsLine(fields.empty() ? std::string() : fields[0], settings.BWInfo,
                               settings.GridLoc, settings.ReductionPercent, settings.LensType,
                               settings.ViewAngle);
    }
    return 0;
}
