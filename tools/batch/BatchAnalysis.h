// SPDX-License-Identifier: MIT
#pragma once

#include "image/CameraRecord.h"
#include "model/uSky.h"
#include "settings/SettingsFile.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/CanopyColumns.h"
#include "tools/batch/SeasonColumns.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv::batch {

// Where the result files of a photograph go; an empty folder writes none.
struct TResultFiles {
    std::string ZvlDir;
    std::string SunFileDir;
    std::string OverlayDir;
};

struct TPhotoResult {
    bool Ok = false;
    std::string Error;        // when not Ok: the reason, without the path
    bool OutOfMemory = false; // failed because an allocation did
    TOpennessResult Openness;
    std::vector<TSunInfo> Suns;        // one per request, in request order, counted
    std::optional<TGridLoc> FittedWeb; // with fitCircle: the web on the image circle
    TCanopyPhotoResult Canopy;
    std::vector<std::string> SeasonColumns;
    TSeasonResult Season;                // its day list keeps its capacity, like the sun list
    std::optional<TCameraRecord> Camera; // with exif: what the camera recorded
};

// Analyses one photograph as a freshly started window does after loading it,
// restoring `settings`, switching to black/white and Eval, then drawing each
// sun day, and writes the requested result files. fitCircle first puts the
// web on the photograph's image circle instead of the stored centre and
// radius, as "Fit web to image circle" does. sky is started over first, so
// one worker passes the same sky model for all its photographs and keeps its
// bitmaps' memory; workers at the same time each use their own. loader,
// when given, loads the photograph in a batch worker's way (memory reserved
// first, rows classified or observed as they are decoded, the picture's
// buffers kept for the next).
// season, when given, adds the season's light after the evaluation; exif
// reads the camera's record from the file's bytes as the photograph holds them.
// result is overwritten; its sun list keeps its capacity, so that a list
// reserved beforehand is filled without allocating.
// histogramRows, when given, is the loader's decoded-rows observer
// (TPhotographLoader::SetDecodedRows): an automatic threshold is then found from
// the histogram it gathers during the decode. mask, when given, leaves out
// the pixels of the run's and the folder's masks. cellRows, when given, is
// the loader's classified-rows observer (TPhotographLoader::
// SetClassifiedRows): it counts the cells under the web the settings give
// while the photograph is decoded.
void AnalysePhotograph(TSky& sky, const std::string& path, const TWindowSettings& settings,
                       const std::vector<TSunInfo>& suns, const TResultFiles& files,
                       TPhotoResult& result, const TCanopyOptions& canopy = TCanopyOptions(),
                       bool fitCircle = false, TPhotographLoader* loader = nullptr,
                       const TSeasonRun* season = nullptr, bool exif = false,
                       TSkyHistogramRows* histogramRows = nullptr,
                       const TMaskOptions* mask = nullptr, TCellRowCounter* cellRows = nullptr);

// Runs write(fileName); a failure fails the photograph with a message
// naming the file and the system's reason, the same for every result file.
void WriteResultFile(const std::string& fileName,
                     const std::function<void(const std::string&)>& write);

// The result file of a photograph in folder: its name with extension ext,
// as the window's save dialogs propose it.
std::string ResultFilePath(const std::string& folder, const std::string& photographPath,
                           const std::string& ext);

} // namespace zv::batch
