// SPDX-License-Identifier: MIT
#pragma once

// The per-folder settings file "zvl.ini" and what restoring a photograph's
// line does to the window's state. Nothing here needs widgets, so the batch
// tool uses the same code as the window and gives the same numbers.
//
// A settings line holds, separated by one TAB each:
//   name, threshold, red, green, blue (%.3f), centre x, centre y, radius (%d),
//   north (%.3f), reduction percent (%d), lens type (%d), view angle (%.2f)
// in the locale's decimal separator (FormatSettings()). Lines with only the
// first 10 fields are read too; lens type and view angle then stay as they are.

#include "image/uBW_Info.h"
#include "settings/SettingsFields.h"
#include "web/uGridLoc.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

class TSky;

inline constexpr const char* kSettingsFileName = "zvl.ini";
// The scratch copy that earlier versions wrote while saving; it may still hold
// a user's lines, so nothing is ever written under its name.
inline constexpr const char* kSettingsScratchName = "zvl.bak";
// Locked while "zvl.ini" is rewritten, so that concurrent saves take turns.
inline constexpr const char* kSettingsLockName = "zvl.ini.lock";
// No campaign's settings file comes near this size (a line takes some 80
// bytes, so it would hold about 800,000 photographs); a larger one is
// refused rather than read into memory.
inline constexpr unsigned long long kMaxSettingsFileBytes = 64ull << 20;
inline constexpr const char* kMaxSettingsFileText = "64 MiB";

// ---- Reading -------------------------------------------------------------

// Why a settings file cannot be read although something is under its name:
// "a folder, not a settings file" or "not a regular file (a pipe or
// device)", or the system's reason when it cannot be reached (a loop of
// links); empty for a regular file or when nothing is there.
std::string SettingsFileOddity(const std::string& fileName);

// The lines of a settings file by the reading rule: a leading UTF-8
// byte-order mark is read as nothing; before every line every
// character with a code up to 32 is skipped (so empty lines and leading
// blanks vanish), then the line runs to its line end (CR LF, LF or CR).
// Throws EInOutError when the file cannot be read, is no regular file
// (SettingsFileOddity()) or is larger than kMaxSettingsFileBytes.
std::vector<std::string> ReadSettingsLines(const std::string& fileName);

// The same rule applied to text already in memory.
std::vector<std::string> SplitSettingsText(const std::string& text);

// Fields of a line split at every TAB: two TABs in a row give an empty field,
// a TAB at the very end of the line adds no field. An empty line has no field.
std::vector<std::string> SplitSettingsFields(const std::string& line);

// The first line whose first field equals name (exact bytes, case-sensitive).
std::optional<std::string> FindSettingsLine(const std::vector<std::string>& lines,
                                            const std::string& name);

// Whether imageDir + "zvl.ini" holds a line of name (imageDir ends with a
// separator); false when there is no such file. Throws EInOutError when the
// file cannot be read.
bool HasSettingsLine(const std::string& imageDir, const std::string& name);

// ---- Writing -------------------------------------------------------------

// Whether a settings line can hold this photograph's name: a TAB or a line
// break in it would split the line into other fields or other lines, and a
// leading blank or control character would be skipped on reading, so that
// the line would be read as another photograph's.
bool SettingsCanStoreName(const std::string& imageFileName);

// One settings line, without its line end, in the locale's decimal separator.
std::string FormatSettingsLine(const std::string& imageFileName, const TBW_Info& bwInfo,
                               const TGridLoc& loc, int reductionPercent, int lensType,
                               double viewAngle);

// Rewrites imageDir + "zvl.ini" so that it holds its other lines in their
// order (all lines of imageFileName dropped, empty lines and leading blanks
// gone) followed by `line`. The whole save holds the lock on
// imageDir + "zvl.ini.lock", so savers in several windows or processes take
// turns and none loses another's line; when "zvl.ini" is a link, the lock is
// the linked file's name + ".lock", beside it, so that every folder linking
// to it takes turns too. The new content goes to a scratch
// file of its own, is synced and then renamed over "zvl.ini" (TAtomicFile:
// permissions kept, a symbolic link's target replaced), so a failure at any
// point leaves the old "zvl.ini" whole; scratch files that killed savers
// left are removed (RemoveStaleScratchFiles()). imageDir ends with a separator.
// Throws EInOutError with the path and the system's reason on failure, and
// without touching any file when the name cannot be stored
// (SettingsCanStoreName()) or "zvl.ini" is no regular file.
void SaveSettingsLine(const std::string& imageDir, const std::string& imageFileName,
                      const std::string& line);
// The same for another file of the folder, fileName beside "zvl.ini", kept
// the same way under its own lock, fileName + ".lock".
void SaveFolderFileLine(const std::string& imageDir, const std::string& fileName,
                        const std::string& imageFileName, const std::string& line);

// ---- What "Resume setting" does to the window's state ---------------------

// The state that restoring a settings line reads and writes: the exposure
// parameters with the positions of the four exposure bars (threshold 0..1000,
// red, green, blue 0..255), the web location, the reduction percent with the
// reduction bar position (2..20) and the projection.
struct TWindowSettings {
    TBW_Info BWInfo;
    int ThresholdPos = 0;
    int RedPos = 0;
    int GreenPos = 0;
    int BluePos = 0;
    TGridLoc GridLoc;
    int ReductionPercent = 50;
    int ReductionPosition = 10;
    int LensType = 0;
    double ViewAngle = 180.0;
};

// The state of a freshly started window (exposure bars already moved to the
// defaults 500, 255, 255, 255, so BWInfo holds 0.5, 1, 1, 1; web defaults;
// reduction 50 % at position 10; lens type 0; view angle 180).
TWindowSettings FreshWindowSettings();

// The exposure bars' rule: each position is value x maximum (extended
// precision, truncated, clamped to the bar's range), except that a weight
// within half a stored digit (0.1275 on the 0..255 scale) of a position takes
// that position, so that what "%.3f" stored of a bar restores the same bar
// (the threshold's 1000 steps are stored exactly and need no such rule). When
// at least one bar moved, BWInfo becomes position / maximum for all four,
// otherwise it keeps its values.
void PrepareThresholdBars(TWindowSettings& s);

// The exposure parameters that the four bars stand for: the threshold bar's
// position / 1000 and each colour bar's position / 255.
TBW_Info ExposureFromBars(int thresholdPos, int redPos, int greenPos, int bluePos);

// The reduction bar set to percent div 5 (clamped to 2..20): when the bar
// moves, the percent becomes position x 5.
void SetReductionBar(TWindowSettings& s, int percent);

// Told about each step of ApplySettingsFields as it completes, so the window
// can push the new values into its controls and the sky model in order.
class TSettingsSteps {
public:
    virtual ~TSettingsSteps() = default;
    // Fields 2-5 stored and the exposure bars prepared.
    virtual void ExposureApplied(const TWindowSettings&) {}
    // Fields 6-9 stored in GridLoc.
    virtual void GridLocApplied(const TWindowSettings&) {}
    // Field 10: storedPercent is the value read (passed to SetReduction
    // first); s holds the bar position and the percent in force after it.
    virtual void ReductionApplied(int /*storedPercent*/, const TWindowSettings&) {}
    // Field 11 stored in LensType.
    virtual void LensTypeApplied(const TWindowSettings&) {}
    // Field 12 stored in ViewAngle.
    virtual void ViewAngleApplied(const TWindowSettings&) {}
};

// Limits of a usable web location, far beyond any real photograph: a centre
// coordinate or radius beyond kMaxWebPixels either way would only make the
// sampling walk millions of rows off the picture, and a north beyond
// kMaxNorthDegrees either way has lost its bearing to rounding.
inline constexpr int32_t kMaxWebPixels = int32_t(1) << 20;
inline constexpr double kMaxNorthDegrees = 1e9;

// value, or EConvertError naming the field ("centre x", "radius", ...) and
// the text when it lies beyond kMaxWebPixels either way.
int32_t CheckWebPixels(const std::string& field, const std::string& text, int32_t value);
// value, or EConvertError naming north and the text when it is not a number
// within kMaxNorthDegrees either way.
double CheckNorth(const std::string& text, double value);

// Applies the fields of one settings line (fields[0] is the name) to s in the
// window's order: exposure, web location, reduction, lens type (when there
// are 11 fields or more), view angle (12 or more). A missing or malformed
// field among the first 10, or a web location beyond the limits above,
// throws EConvertError; the steps before it stay
// applied (and were reported to steps), the later ones are not.
void ApplySettingsFields(const std::vector<std::string>& fields, TWindowSettings& s,
                         TSettingsSteps* steps = nullptr);

// What the sky model holds after a window in state s has pushed it: exposure,
// web location, reduction, lens type and the edge zenith ViewAngle / 2.
void ApplyWindowSettingsToSky(const TWindowSettings& s, TSky& sky);

} // namespace zv
