// SPDX-License-Identifier: MIT
#include "model/uSky.h"

#include "image/BWImage.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/Format.h"
#include "platform/TextFile.h"
#include "sun/uSolarTrack.h"
#include "sun/uSunInfo.h"
#include "web/uGrid.h"

namespace zv {

namespace {

// Sky in the black/white image is white, canopy black; a point outside the
// image counts as sky.
bool IsPenetrating(const TGrid& grid, const TBWImage& bw, const TPolar& direction) {
    int32_t x = 0;
    int32_t y = 0;
    grid.DirectionToPoint(direction, x, y);
    return bw.IsOpen(x, y);
}

// The sun point's pixel under the sampling rule: unknown where masked or,
// under OutsideUnknown, off the image.
bool IsUnknown(const TGrid& grid, const TBWImage& bw, const TSampleRule& rule,
               const TPolar& direction) {
    int32_t x = 0;
    int32_t y = 0;
    grid.DirectionToPoint(direction, x, y);
    if (rule.OutsideUnknown && (x < 0 || y < 0 || x >= bw.Width() || y >= bw.Height()))
        return true;
    return rule.Mask && rule.Mask->IsMasked(x, y);
}

// Every minute of the day from just after sunrise, up to the first point
// below the horizon (the end-of-day point).
template <class TUse> void ForEachMinute(TSolarTrack& track, const TSunInfo& day, TUse use) {
    TTrackPoint p;
    track.Start(day);
    track.Next(p);
    while (p.Direction.Zenith <= 90.0) {
        use(p);
        track.Next(p);
    }
}

} // namespace

void TSky::AddSunTrack(std::unique_ptr<TSunInfo> info) {
    auto same = SunTracks.end();
    for (auto it = SunTracks.begin(); it != SunTracks.end(); ++it)
        if (info->IsSame(**it))
            same = it;
    if (same != SunTracks.end()) {
        const size_t index = size_t(same - SunTracks.begin());
        if (index < DrawnTracks.size())
            DrawnTracks.erase(DrawnTracks.begin() + std::ptrdiff_t(index));
        SpareSunInfos.push_back(std::move(*same));
        SunTracks.erase(same);
    }
    SunTracks.push_back(std::move(info));
}

std::unique_ptr<TSunInfo> TSky::NewSunInfo() {
    if (SpareSunInfos.empty())
        return std::make_unique<TSunInfo>();
    std::unique_ptr<TSunInfo> info = std::move(SpareSunInfos.back());
    SpareSunInfos.pop_back();
    *info = TSunInfo();
    return info;
}

TSunInfo TSky::DrawSunDay(const TSunInfo& day) {
    std::unique_ptr<TSunInfo> info = NewSunInfo();
    info->Month = day.Month;
    info->Day = day.Day;
    info->Latitude = day.Latitude;
    TSunInfo& track = *info;
    AddSunTrack(std::move(info));
    // Read at once: an equal later day replaces and frees this record.
    ComputeSunPenetration(track);
    return track;
}

void TSky::ClearSunTracks() {
    SunTracks.clear();
    DrawnTracks.clear();
}

void TSky::ComputeSunPenetration(TSunInfo& info) {
    // Read from the stored image: only drawing needs the working copy.
    const TBWImage& bw = Photograph->BWImageRef();
    const TSampleRule rule = SampleRule();
    const bool any = !rule.IsDefault();
    int32_t minutes = 0;
    int32_t open = 0;
    int32_t unknown = 0;
    ForEachMinute(*SolarTrack, info, [&](const TTrackPoint& p) {
        ++minutes;
        if (any && IsUnknown(*Grid, Photograph->BWImageRef(), rule, p.Direction))
            ++unknown;
        else if (IsPenetrating(*Grid, bw, p.Direction))
            ++open;
    });
    info.DayLength = SolarTrack->StepMinutes() * minutes;
    info.Penetration = SolarTrack->StepMinutes() * open;
    info.Unknown = SolarTrack->StepMinutes() * unknown;
}

bool TSky::IsProjectionCurrent() const {
    // Everything the projection of a direction depends on.
    const TGridLoc loc = Grid->GetGridLoc();
    return Grid->GetLensType() == ProjectedLensType && loc.CenterX == ProjectedLoc.CenterX &&
           loc.CenterY == ProjectedLoc.CenterY && loc.Radius == ProjectedLoc.Radius &&
           loc.North == ProjectedLoc.North;
}

const TSky::TDrawnTrack& TSky::DrawnTrack(size_t track, bool sameWeb) {
    if (DrawnTracks.size() < SunTracks.size())
        DrawnTracks.resize(SunTracks.size());
    const TSunInfo& info = *SunTracks[track];
    TDrawnTrack& drawn = DrawnTracks[track];
    if (!drawn.Filled || drawn.Month != info.Month || drawn.Day != info.Day ||
        drawn.Latitude != info.Latitude) {
        drawn.Month = info.Month;
        drawn.Day = info.Day;
        drawn.Latitude = info.Latitude;
        drawn.Directions.clear();
        ForEachMinute(*SolarTrack, info,
                      [&](const TTrackPoint& p) { drawn.Directions.push_back(p.Direction); });
        drawn.Filled = true;
        drawn.Projected = false;
    }
    if (!drawn.Projected || !sameWeb) {
        drawn.Pixels.resize(drawn.Directions.size());
        for (size_t i = 0; i < drawn.Directions.size(); ++i)
            Grid->DirectionToPoint(drawn.Directions[i], drawn.Pixels[i].X, drawn.Pixels[i].Y);
        drawn.Projected = true;
    }
    return drawn;
}

void TSky::DrawSunTracks(TCanvas& canvas) {
    const bool sameWeb = IsProjectionCurrent();
    // Unknown until every track is projected: a paint that fails part-way
    // must not leave points of another web marked as current.
    ProjectedLensType = -1;
    for (size_t k = 0; k < SunTracks.size(); ++k)
        for (const TTrackPixel& pixel : DrawnTrack(k, sameWeb).Pixels)
            canvas.SetPixel(pixel.X, pixel.Y, clYellow);
    ProjectedLoc = Grid->GetGridLoc();
    ProjectedLensType = Grid->GetLensType();
}

void TSky::SaveSunPenetration(const std::string& fileName) {
    // Fetched before the file is opened, as the minute lines are counted from it.
    const TBWImage& bw = Photograph->BWImageRef();
    const TSampleRule rule = SampleRule();
    const bool any = !rule.IsDefault();
    TTextFileWriter file(fileName);
    for (size_t k = 0; k < SunTracks.size(); ++k) {
        const TSunInfo& track = *SunTracks[k];
        file.WriteLine(Format("%.1f%s%d%s%d", track.Latitude, "\t", track.Month, "\t", track.Day));
        int32_t minutes = 0;
        int32_t open = 0;
        int32_t unknown = 0;
        ForEachMinute(*SolarTrack, track, [&](const TTrackPoint& p) {
            ++minutes;
            if (any && IsUnknown(*Grid, Photograph->BWImageRef(), rule, p.Direction)) {
                ++unknown;
                file.WriteLine(Format("%d%s%d%s%.2f%s%.2f%s", p.Hour, "\t", p.Minute, "\t",
                                      p.Direction.Zenith, "\t", p.Direction.Azimuth, "\tNA"));
                return;
            }
            const int32_t flag = IsPenetrating(*Grid, bw, p.Direction) ? 1 : 0;
            open += flag;
            file.WriteLine(Format("%d%s%d%s%.2f%s%.2f%s%d", p.Hour, "\t", p.Minute, "\t",
                                  p.Direction.Zenith, "\t", p.Direction.Azimuth, "\t", flag));
        });
        // The unknown minutes as a third count only where pixels may be unknown.
        std::string counts = Format("%d%s%d", SolarTrack->StepMinutes() * minutes, "\t",
                                    SolarTrack->StepMinutes() * open);
        if (any)
            counts += Format("%s%d", "\t", SolarTrack->StepMinutes() * unknown);
        file.WriteLine(counts);
        if (k + 1 < SunTracks.size())
            file.WriteLine("");
    }
    file.Close();
}

} // namespace zv
