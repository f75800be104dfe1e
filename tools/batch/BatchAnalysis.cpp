#include "tools/batch/BatchAnalysis.h"

#include "platform/Bitmap.h"
#include "platform/FilePath.h"
#include "sun/uSunInfo.h"
#include "tools/batch/BatchUserInterface.h"

#include <QFile>
#include <QImage>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace zv::batch {

namespace {

// A failure of the photograph, with the reason as the user reads it.
class EPhotoFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The core reports write failures only as a message box holding the path.
void FailOnMessages(std::vector<std::string>& messages, const std::string& what) {
    if (messages.empty())
        return;
    std::string reason = what + messages.front();
    messages.clear();
    throw EPhotoFailure(reason);
}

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
    if (!image.Image().save(QFile::decodeName(QByteArray::fromStdString(fileName)), "PNG"))
        throw EPhotoFailure("cannot write " + fileName);
}

void Analyse(const std::string& path, const TWindowSettings& settings,
             const std::vector<TSunRequest>& suns, const TResultFiles& files,
             std::vector<std::string>& messages, TPhotoResult& result) {
    TSky sky;
    sky.LoadPhotograph(path);
    FailOnMessages(messages, "");
    ApplyWindowSettingsToSky(settings, sky);
    sky.Evaluate(result.Openness);
    for (const TSunRequest& request : suns) {
        auto info = std::make_unique<TSunInfo>();
        info->Latitude = request.Latitude;
        info->Month = request.Month;
        info->Day = request.Day;
        TSunInfo& drawn = *info;
        sky.AddSunTrack(std::move(info));
        // Read at once: an equal later request replaces and frees this record.
        sky.ComputeSunPenetration(drawn);
        result.Suns.push_back({drawn.DayLength, drawn.Penetration});
    }
    if (!files.ZvlDir.empty()) {
        sky.SaveCellOpenness(ResultFilePath(files.ZvlDir, path, ".zvl"));
        FailOnMessages(messages, "cannot write ");
    }
    if (!files.SunFileDir.empty()) {
        sky.SaveSunPenetration(ResultFilePath(files.SunFileDir, path, ".sun"));
        FailOnMessages(messages, "cannot write ");
    }
    // Last: the other steps refill the working bitmap that the overlay draws on.
    if (!files.OverlayDir.empty())
        WriteOverlay(sky, ResultFilePath(files.OverlayDir, path, ".png"));
    FailOnMessages(messages, "");
}

} // namespace

std::string ResultFilePath(const std::string& folder, const std::string& photographPath,
                           const std::string& ext) {
    const std::string name = ChangeFileExt(ExtractFileName(photographPath), ext);
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

TPhotoResult AnalysePhotograph(const std::string& path, const TWindowSettings& settings,
                               const std::vector<TSunRequest>& suns, const TResultFiles& files) {
    TPhotoResult result;
    std::vector<std::string> messages;
    const TMessageCapture capture(messages);
    try {
        Analyse(path, settings, suns, files, messages, result);
        result.Ok = true;
    } catch (const std::exception& e) {
        result = TPhotoResult();
        result.Error = e.what();
    }
    return result;
}

} // namespace zv::batch
