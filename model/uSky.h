// SPDX-License-Identifier: MIT
#pragma once

#include "image/ImageCircle.h"
#include "image/uBW_Info.h"
#include "platform/BusyIndicator.h"
#include "web/PixelMask.h"
#include "web/u3DGeometry.h"
#include "web/uGridLoc.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TBitmap;
class TCanvas;
class TCellRowCounter;
class TCells;
class TGrid;
class TPhotograph;
class TRowFollower;
class TSolarTrack;
class TSunInfo;

// Results of one evaluation, fractions 0..1.
struct TOpennessResult {
    double MeanOpenness = 0.0;
    double SiteFactorSOC = 0.0; // standard overcast sky
    double SiteFactorUOC = 0.0; // uniform overcast sky
    // The share of the hemisphere the figures rest on; below 1 only where
    // pixels are unknown. With no known pixel the figures are NaN.
    double Covered = 1.0;
};

class TPhotographLoader; // loads photograph after photograph in a batch's way

// The one object through which the window reaches the photograph, the web,
// its cells, the solar track and the list of sun tracks, and the analyses
// that combine them. Point arguments are reduced-image pixels.
class TSky {
public:
    TSky();
    virtual ~TSky();
    TSky(const TSky&) = delete;
    TSky& operator=(const TSky&) = delete;

    void LoadPhotograph(const std::string& fileName);
    // Told while the black/white image is rebuilt (the window's busy cursor).
    void SetBusyIndicator(TBusyIndicator indicator);
    // LoadPhotograph followed by SetReduction(percent), decoding only once,
    // in loader's way (TPhotographLoader).
    void LoadPhotograph(const std::string& fileName, int percent, TPhotographLoader& loader);
    // Back to the state of a new sky model, keeping the photograph's bitmap
    // memory for the next photograph that is loaded at once, and the day
    // records for NewSunInfo.
    void StartOver();
    TBitmap& GetColorImage();
    TBitmap& GetBWImage();
    // The read-out texts start at (textLeft, textTop) of the image.
    void DrawWeb(TCanvas& canvas, int textLeft = kMarkTextLeft, int textTop = kMarkTextTop);
    void SetReduction(int percent);
    void ApplyBWInfo(const TBW_Info& info);
    void SetWebVisible(bool visible);
    bool GetWebVisible() const { return WebVisible; }
    void SetLensType(int lensType);
    void SetEdgeZenith(double zenith);
    bool IsInCircle(int x, int y) const;
    bool IsOnResizeHandle(int x, int y) const;
    bool IsOnNorthMark(int x, int y) const;
    void MoveWeb(int dx, int dy);
    void ResizeWeb(int dr);
    void PointNorthTo(int x, int y);
    void DirectionAt(int x, int y, TPolar& direction) const;
    double SOCWeight(double zenith, double skyIrradiance) const;
    double UOCWeight(double zenith, double skyIrradiance) const;
    void GetGridLoc(TGridLoc& loc) const;
    void SetGridLoc(TGridLoc loc);
    // Centres the web on the image circle of the reduced colour image and
    // gives it the circle's radius, each rounded to the nearest pixel; north
    // stays. Where the reduced image shows no clear circle, the circle is
    // looked for in what the decode kept of the full-size rows, if it kept
    // them (TPhotograph::SetKeepRimRays). Throws ENoImageCircle and leaves
    // the web as it was when neither shows a clear circle.
    TImageCircle FitWebToImageCircle();
    // beside, when given (an idle follower), samples half of the rows.
    // cellRows, when given, is the loader's classified-rows observer
    // (TPhotographLoader::SetClassifiedRows): what it counted is used where it
    // is the current black/white image's under the current web.
    void Evaluate(TOpennessResult& result, TRowFollower* beside = nullptr,
                  const TCellRowCounter* cellRows = nullptr);
    // Pixels that are neither sky nor canopy: the mask's shapes, a mask
    // image of the reduced image's size (not 0: masked; empty: none), and
    // whether pixels off the image, and those beyond the lens's field
    // (SetEdgeZenith below 90), are unknown rather than canopy. StartOver
    // clears them.
    void SetMaskShapes(const TMaskShapes& shapes) {
        MaskShapes = shapes;
        MaskBuilt = false;
    }
    const TMaskShapes& GetMaskShapes() const { return MaskShapes; }
    const TPixelMask& MaskImageRef() const { return MaskImage; }
    // Fills the mask image from a PNG of the photograph's or the reduced
    // image's size whose black pixels are masked; the photograph is loaded.
    // Throws EInOutError or EImageError with the path and the reason.
    void LoadMaskImage(const std::string& fileName);
    void ClearMaskImage() {
        MaskImage.Reset(0, 0);
        MaskBuilt = false;
    }
    void SetOutsideUnknown(bool unknown) { OutsideUnknown = unknown; }
    bool GetOutsideUnknown() const { return OutsideUnknown; }
    // The mask under the current web and the rule the analyses sample with;
    // the rule points into this sky model. Rebuilt only when the web, the
    // image or the mask changed.
    TSampleRule SampleRule();
    // Whether any pixel may be unknown: a mask, or unknown outside pixels.
    bool HasUnknownPixels() const {
        return OutsideUnknown || !MaskShapes.Empty() || !MaskImage.Empty();
    }
    // Writes the cell openness file. A failure throws EInOutError carrying
    // the path and the system's reason; the cells are unaffected.
    void SaveCellOpenness(const std::string& fileName);
    void ClearSunTracks();
    // Writes the sun penetration file. A failure throws EInOutError carrying
    // the path and the system's reason; the list is unaffected.
    void SaveSunPenetration(const std::string& fileName);
    // Takes ownership of info.
    void AddSunTrack(std::unique_ptr<TSunInfo> info);
    // A blank day record for AddSunTrack: one that StartOver or a replaced
    // track left over, so that a worker's photographs reuse their records.
    std::unique_ptr<TSunInfo> NewSunInfo();
    void DrawSunTracks(TCanvas& canvas);
    void ComputeSunPenetration(TSunInfo& info);
    // Adds the track of day's month, day and latitude (replacing an equal
    // day's) and counts its day length and sun penetration: the day as
    // counted. What the sun panel's Draw does, and the batch tool per day.
    TSunInfo DrawSunDay(const TSunInfo& day);

    // Read access for callers that inspect the parts (tests, tools).
    const TGrid& GridRef() const { return *Grid; }
    const TCells& CellsRef() const { return *Cells; }
    TPhotograph& PhotographRef() { return *Photograph; }
    const std::vector<std::unique_ptr<TSunInfo>>& SunTracksRef() const { return SunTracks; }

private:
    TImageCircle FindCircleOnPhotograph() const;
    // One drawn day as a repaint needs it: the sun's directions, and their
    // image points under the web they were last projected with. Repaints
    // recompute only what the day or the web has changed since.
    struct TTrackPixel {
        int32_t X = 0;
        int32_t Y = 0;
    };
    struct TDrawnTrack {
        int32_t Month = 0;
        int32_t Day = 0;
        double Latitude = 0.0;
        bool Filled = false;
        std::vector<TPolar> Directions;
        bool Projected = false;
        std::vector<TTrackPixel> Pixels;
    };
    // Brings DrawnTracks[track] up to date with SunTracks[track] and the web.
    const TDrawnTrack& DrawnTrack(size_t track, bool sameWeb);
    bool IsProjectionCurrent() const;

    std::unique_ptr<TPhotograph> Photograph;
    TMaskShapes MaskShapes;
    TPixelMask MaskImage;
    TPixelMask Mask; // the shapes and the mask image, built by SampleRule
    // The web and image size Mask was built under, while MaskBuilt.
    bool MaskBuilt = false;
    TGridLoc MaskLoc;
    int32_t MaskLens = -1;
    double MaskEdge = 90.0; // the lens's field it was built with; 90: none
    bool OutsideUnknown = false;
    bool WebVisible = false; // full web, or only the location marks
    std::unique_ptr<TGrid> Grid;
    std::unique_ptr<TCells> Cells;
    std::unique_ptr<TSolarTrack> SolarTrack;
    std::vector<std::unique_ptr<TSunInfo>> SunTracks;     // oldest first
    std::vector<std::unique_ptr<TSunInfo>> SpareSunInfos; // for NewSunInfo
    std::vector<TDrawnTrack> DrawnTracks;                 // by index into SunTracks
    TGridLoc ProjectedLoc; // the web the drawn tracks were projected with
    int32_t ProjectedLensType = -1;
};

} // namespace zv
