// SPDX-License-Identifier: MIT
#include "tools/batch/BatchAnalysis.h"

#include "image/PhotographLoader.h"
#include "image/uPhotograph.h"
#include "platform/AtomicFile.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "season/SeasonTable.h"
#include "sun/uSunInfo.h"
#include "web/CellRowCounter.h"
#include "web/uGrid.h"

#include <QBuffer>
#include <QImage>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

namespace zv::batch {

namespace {

// A failure of the photograph, with the reason as the user reads it.
class EPhotoFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The web's texts go through the font libraries under Qt, whose shared
// caches the thread checker reports as racy; the drawing is short, so the
// workers take turns at it.
std::mutex TextDrawing;

void WriteOverlay(TSky& sky, const std::string& fileName) {
    TBitmap& image = sky.GetBWImage();
    sky.SetWebVisible(true);
    {
        const std::lock_guard<std::mutex> lock(TextDrawing);
        sky.DrawWeb(image.Canvas());
        image.Canvas().Flush();
    }
    sky.DrawSunTracks(image.Canvas());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.Image().save(&buffer, "PNG"))
        throw EPhotoFailure("cannot write " + fileName + ": the PNG encoder failed");
    TAtomicFile file(fileName);
    file.Write(png.constData(), size_t(png.size()));
    file.Commit();
}

void Analyse(TSky& sky, const std::string& path, const TWindowSettings& settings,
             const std::vector<TSunInfo>& suns, const TResultFiles& files,
             const TCanopyOptions& canopy, bool fitCircle, TPhotographLoader* loader,
             const TSeasonRun* season, bool exif, TSkyHistogramRows* histogramRows,
             const TMaskOptions* mask, TCellRowCounter* cellRows, TPhotoResult& result) {
    if (loader)
        loader->StartOver(sky.PhotographRef());
    sky.StartOver();
    // The settings first, so that the photograph is decoded once, at their
    // reduction, and its rows are classified with their exposure (or their
    // histogram gathered under their web) as they come; the state is the one
    // the window reaches by loading first.
    ApplyWindowSettingsToSky(settings, sky);
    if (histogramRows && canopy.Method)
        histogramRows->Reset(sky.GridRef().GetGridLoc(), settings.BWInfo, canopy.Gamma);
    if (cellRows)
        cellRows->Prepare(sky.GridRef());
    if (loader)
        sky.LoadPhotograph(path, settings.ReductionPercent, *loader);
    else
        sky.PhotographRef().Load(path, settings.ReductionPercent);
    if (exif)
        result.Camera = sky.PhotographRef().CameraRecord();
    if (fitCircle) {
        sky.FitWebToImageCircle(); // no clear circle: the photograph fails with the reason
        result.FittedWeb = sky.GridRef().GetGridLoc();
    }
    // The histogram gathered during the decode saw the stored web and every
    // pixel: a web moved since, or a mask, needs it gathered again.
    bool sameWeb = !fitCircle;
    if (mask) {
        ApplyMask(*mask, path, sky);
        const TSampleRule rule = sky.SampleRule();
        if (mask->FullFrame || (rule.Mask && !rule.Mask->Empty()))
            sameWeb = false;
    }
    // The openness reads the final black/white image as the canopy's zones
    // do: on the worker's second thread, when it has one, beside them; with
    // no zones to count, that thread samples half of the cells' rows.
    TRowFollower* const second = loader ? loader->RowFollower() : nullptr;
    const bool zones = canopy.Analyses();
    result.Canopy = AnalyseCanopyOfPhotograph(
        canopy, settings, path, sky, sameWeb ? histogramRows : nullptr,
        mask && mask->CoveredColumns, zones ? second : nullptr,
        zones ? std::function<void()>([&] { sky.Evaluate(result.Openness, nullptr, cellRows); })
              : std::function<void()>());
    if (!zones)
        sky.Evaluate(result.Openness, second, cellRows);
    if (season && season->Options.Columns) {
        AnalyseSeasonOfPhotograph(*season, sky, result.Openness, result.Season,
                                  result.SeasonColumns);
        if (!season->Options.DayFilesDir.empty())
            WriteResultFile(ResultFilePath(season->Options.DayFilesDir, path, ".season.tsv"),
                            [&](const std::string& name) {
                                WriteSeasonDays(name, result.Season, season->Options.Decimals,
                                                mask && mask->CoveredColumns);
                            });
    }
    for (const TSunInfo& day : suns)
        result.Suns.push_back(sky.DrawSunDay(day));
    if (!files.ZvlDir.empty())
        WriteResultFile(ResultFilePath(files.ZvlDir, path, ".zvl"),
                        [&](const std::string& name) { sky.SaveCellOpenness(name); });
    if (!files.SunFileDir.empty())
        WriteResultFile(ResultFilePath(files.SunFileDir, path, ".sun"),
                        [&](const std::string& name) { sky.SaveSunPenetration(name); });
    // Last: the other steps refill the working bitmap that the overlay draws on.
    if (!files.OverlayDir.empty())
        WriteResultFile(ResultFilePath(files.OverlayDir, path, ".png"),
                        [&](const std::string& name) { WriteOverlay(sky, name); });
}

} // namespace

void WriteResultFile(const std::string& fileName,
                     const std::function<void(const std::string&)>& write) {
    try {
        write(fileName);
    } catch (const EInOutError& e) {
        throw EPhotoFailure("cannot write " + fileName + ": " + e.Reason());
    }
}

std::string ResultFilePath(const std::string& folder, const std::string& photographPath,
                           const std::string& ext) {
    const std::string name = ChangeFileExt(ExtractFileName(photographPath), ext);
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

void AnalysePhotograph(TSky& sky, const std::string& path, const TWindowSettings& settings,
                       const std::vector<TSunInfo>& suns, const TResultFiles& files,
                       TPhotoResult& result, const TCanopyOptions& canopy, bool fitCircle,
                       TPhotographLoader* loader, const TSeasonRun* season, bool exif,
                       TSkyHistogramRows* histogramRows, const TMaskOptions* mask,
                       TCellRowCounter* cellRows) {
    std::vector<TSunInfo> sunList = std::move(result.Suns);
    sunList.clear();
    std::vector<TSeasonDayFigures> seasonDays = std::move(result.Season.Days);
    result = TPhotoResult();
    result.Suns = std::move(sunList);
    result.Season.Days = std::move(seasonDays);
    try {
        Analyse(sky, path, settings, suns, files, canopy, fitCircle, loader, season, exif,
                histogramRows, mask, cellRows, result);
        result.Ok = true;
    } catch (const std::bad_alloc&) {
        result = TPhotoResult();
        result.Error = "the system gave too little memory to analyse it";
        result.OutOfMemory = true;
    } catch (const std::exception& e) {
        result = TPhotoResult();
        result.Error = e.what();
    }
}

} // namespace zv::batch
