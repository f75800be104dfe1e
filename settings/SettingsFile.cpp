// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include "model/uSky.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/EscapeText.h"
#include "platform/Extended.h"
#include "platform/FileLock.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/TextFile.h"
#include "platform/Trunc.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zv {

namespace {

constexpr int kThresholdMax = 1000;
constexpr int kWeightMax = 255;
constexpr int kReductionMin = 2;
constexpr int kReductionMax = 20;
// "%.3f" moves a weight by at most half a stored digit, 0.0005 x 255 on the
// bar's scale.
constexpr double kStoredWeightSlack = 0.0005 * kWeightMax;

bool IsSkipped(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// A missing field converts like an empty one, so it fails with the same message.
const std::string& FieldAt(const std::vector<std::string>& fields, size_t index) {
    static const std::string empty;
    return index < fields.size() ? fields[index] : empty;
}

// The bar's value times its maximum, in extended precision, as a double.
double BarProduct(double value, int maximum) {
    return ToDouble(Extended(value) * Extended(double(maximum)));
}

int BarPosition(double value, int maximum) {
    return std::clamp(Trunc(BarProduct(value, maximum)), 0, maximum);
}

// Truncating a stored weight loses a step on about half the positions
// (252 is stored as 0.988, and 0.988 x 255 = 251.94), so a value within half
// a stored digit of a position goes back to that position: the bar then
// survives any number of save and resume rounds. Any other value, such as a
// hand-typed 0.03, is truncated like every bar position.
int WeightBarPosition(double value) {
    const double product = BarProduct(value, kWeightMax);
    const double nearest = std::round(product);
    if (std::fabs(product - nearest) <= kStoredWeightSlack)
        return int(std::clamp(nearest, 0.0, double(kWeightMax)));
    return BarPosition(value, kWeightMax);
}

} // namespace

std::vector<std::string> SplitSettingsText(const std::string& text) {
    std::vector<std::string> lines;
    // Editors that save UTF-8 may put a byte-order mark first; it is no part
    // of the first photograph's name.
    const std::string bom = "\xEF\xBB\xBF";
    size_t pos = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    while (true) {
        while (pos < text.size() && IsSkipped(text[pos]))
            ++pos;
        if (pos == text.size())
            break;
        const size_t end = text.find_first_of("\r\n", pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return lines;
}

std::string SettingsFileOddity(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    // A link that leads nowhere is no settings file; a loop of links is one
    // that cannot be reached, with the system's reason.
    if (error && status.type() == std::filesystem::file_type::none)
        return error.message();
    if (std::filesystem::is_directory(status))
        return "a folder, not a settings file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "not a regular file (a pipe or device)";
    return {};
}

std::vector<std::string> ReadSettingsLines(const std::string& fileName) {
    // Checked before opening: a pipe would wait for a writer, and a huge
    // (perhaps sparse) file would be read whole into memory.
    const std::string oddity = SettingsFileOddity(fileName);
    if (!oddity.empty())
        ThrowInOutError("Cannot read file", fileName, oddity);
    std::error_code error;
    const auto size = std::filesystem::file_size(fileName, error);
    if (!error && size > kMaxSettingsFileBytes)
        ThrowInOutError("Cannot read file", fileName,
                        std::string("larger than ") + kMaxSettingsFileText +
                            ", more than any settings file holds");
    std::string text;
    for (const std::string& line : ReadTextLines(fileName)) {
        text += line;
        text += '\n';
    }
    return SplitSettingsText(text);
}

std::vector<std::string> SplitSettingsFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < line.size()) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

std::optional<std::string> FindSettingsLine(const std::vector<std::string>& lines,
                                            const std::string& name) {
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = SplitSettingsFields(line);
        if (!fields.empty() && fields[kNameField] == name)
            return line;
    }
    return std::nullopt;
}

bool HasSettingsLine(const std::string& imageDir, const std::string& name) {
    const std::string iniName = imageDir + kSettingsFileName;
    return FileExists(iniName) && FindSettingsLine(ReadSettingsLines(iniName), name).has_value();
}

std::string FormatSettingsLine(const std::string& imageFileName, const TBW_Info& bwInfo,
                               const TGridLoc& loc, int reductionPercent, int lensType,
                               double viewAngle) {
    std::array<TFormatArg, kSettingsFieldCount> fields;
    fields[kNameField] = imageFileName;
    fields[kThresholdField] = bwInfo.GetThreshold();
    fields[kRedField] = bwInfo.GetRedWeight();
    fields[kGreenField] = bwInfo.GetGreenWeight();
    fields[kBlueField] = bwInfo.GetBlueWeight();
    fields[kCenterXField] = int64_t(loc.CenterX);
    fields[kCenterYField] = int64_t(loc.CenterY);
    fields[kRadiusField] = int64_t(loc.Radius);
    fields[kNorthField] = loc.North;
    fields[kReductionField] = int64_t(reductionPercent);
    fields[kLensField] = int64_t(lensType);
    fields[kViewAngleField] = viewAngle;
    return FormatArgs(kSettingsLineFormat, fields);
}

bool SettingsCanStoreName(const std::string& imageFileName) {
    // A leading blank or control character is skipped on reading, so the line
    // would come back as another photograph's.
    return !imageFileName.empty() && !IsSkipped(imageFileName[0]) &&
           imageFileName.find_first_of("\t\r\n") == std::string::npos;
}

void SaveSettingsLine(const std::string& imageDir, const std::string& imageFileName,
                      const std::string& line) {
    SaveFolderFileLine(imageDir, kSettingsFileName, imageFileName, line);
}

void SaveFolderFileLine(const std::string& imageDir, const std::string& fileName,
                        const std::string& imageFileName, const std::string& line) {
    const std::string iniName = imageDir + fileName;
    // Written, such a name would put a line of its choosing into the file.
    if (!SettingsCanStoreName(imageFileName))
        ThrowInOutError("Cannot write file", iniName,
                        "the name " + EscapeControlCharacters(imageFileName) +
                            " holds a TAB or a line break or begins with a blank, which a "
                            "settings line cannot hold");
    // A pipe would block the save, a device swallow it.
    const std::string oddity = SettingsFileOddity(iniName);
    if (!oddity.empty())
        ThrowInOutError("Cannot write file", iniName, oddity);
    // Held across reading, writing and renaming: another saver (a second
    // window on the same folder) waits, so neither drops the other's line.
    // Beside the file finally written, so that folders whose "zvl.ini" links
    // to one file share one lock too.
    const std::string target = ReplacedFile(iniName);
    const TFileLock lock(target == iniName ? iniName + ".lock" : target + ".lock", target);
    // Under the lock no other saver is at work: a scratch file of a saver
    // whose process is gone is left from a kill and would only pile up.
    RemoveStaleScratchFiles(target);
    std::vector<std::string> kept;
    if (FileExists(iniName)) {
        for (const std::string& old : ReadSettingsLines(iniName)) {
            const std::vector<std::string> fields = SplitSettingsFields(old);
            if (fields.empty() || fields[kNameField] != imageFileName)
                kept.push_back(old);
        }
    }
    kept.push_back(line);
    // Written under a scratch name of its own and renamed over the old file
    // once synced: either the old or the new settings file exists under the
    // name at every moment, with the old file's permissions.
    TTextFileWriter ini(iniName);
    for (const std::string& each : kept)
        ini.WriteLine(each);
    ini.Close();
}

TWindowSettings FreshWindowSettings() {
    TWindowSettings s;
    PrepareThresholdBars(s);
    return s;
}

void PrepareThresholdBars(TWindowSettings& s) {
    const int threshold = BarPosition(s.BWInfo.GetThreshold(), kThresholdMax);
    const int red = WeightBarPosition(s.BWInfo.GetRedWeight());
    const int green = WeightBarPosition(s.BWInfo.GetGreenWeight());
    const int blue = WeightBarPosition(s.BWInfo.GetBlueWeight());
    const bool moved =
        threshold != s.ThresholdPos || red != s.RedPos || green != s.GreenPos || blue != s.BluePos;
    s.ThresholdPos = threshold;
    s.RedPos = red;
    s.GreenPos = green;
    s.BluePos = blue;
    // A moved bar's change handler re-reads all four bars.
    if (moved)
        s.BWInfo = ExposureFromBars(threshold, red, green, blue);
}

TBW_Info ExposureFromBars(int thresholdPos, int redPos, int greenPos, int bluePos) {
    TBW_Info info;
    info.SetValues(double(thresholdPos) / kThresholdMax, double(redPos) / kWeightMax,
                   double(greenPos) / kWeightMax, double(bluePos) / kWeightMax);
    return info;
}

void SetReductionBar(TWindowSettings& s, int percent) {
    const int position = std::clamp(percent / 5, kReductionMin, kReductionMax);
    if (position != s.ReductionPosition) {
        s.ReductionPosition = position;
        s.ReductionPercent = position * 5;
    }
}

int32_t CheckWebPixels(const std::string& field, const std::string& text, int32_t value) {
    if (value < -kMaxWebPixels || value > kMaxWebPixels)
        throw EConvertError(field + " " + text + " is beyond any photograph: at most " +
                            std::to_string(kMaxWebPixels) + " pixels either way");
    return value;
}

double CheckNorth(const std::string& text, double value) {
    if (!(std::fabs(value) <= kMaxNorthDegrees))
        throw EConvertError("north " + text +
                            " is too large to turn the web by: at most 1e9 degrees either way");
    return value;
}

void ApplySettingsFields(const std::vector<std::string>& fields, TWindowSettings& s,
                         TSettingsSteps* steps) {
    TSettingsSteps none;
    TSettingsSteps& report = steps ? *steps : none;

    const double threshold = StrToFloat(FieldAt(fields, kThresholdField));
    const double red = StrToFloat(FieldAt(fields, kRedField));
    const double green = StrToFloat(FieldAt(fields, kGreenField));
    const double blue = StrToFloat(FieldAt(fields, kBlueField));
    s.BWInfo.SetValues(threshold, red, green, blue);
    PrepareThresholdBars(s);
    report.ExposureApplied(s);

    TGridLoc loc;
    const auto pixels = [&](const char* field, size_t index) {
        const std::string& text = FieldAt(fields, index);
        return CheckWebPixels(field, text, StrToInt(text));
    };
    loc.CenterX = pixels("centre x", kCenterXField);
    loc.CenterY = pixels("centre y", kCenterYField);
    loc.Radius = pixels("radius", kRadiusField);
    loc.North = CheckNorth(FieldAt(fields, kNorthField), StrToFloat(FieldAt(fields, kNorthField)));
    s.GridLoc = loc;
    report.GridLocApplied(s);

    const int percent = StrToInt(FieldAt(fields, kReductionField));
    s.ReductionPercent = percent;
    SetReductionBar(s, percent);
    report.ReductionApplied(percent, s);

    if (fields.size() > kLensField) {
        s.LensType = StrToInt(fields[kLensField]);
        report.LensTypeApplied(s);
    }
    if (fields.size() > kViewAngleField) {
        s.ViewAngle = StrToFloat(fields[kViewAngleField]);
        report.ViewAngleApplied(s);
    }
}

void ApplyWindowSettingsToSky(const TWindowSettings& s, TSky& sky) {
    sky.ApplyBWInfo(s.BWInfo);
    sky.SetGridLoc(s.GridLoc);
    sky.SetReduction(s.ReductionPercent);
    sky.SetLensType(s.LensType);
    sky.SetEdgeZenith(s.ViewAngle / 2);
}

} // namespace zv
