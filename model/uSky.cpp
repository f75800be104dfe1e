// SPDX-License-Identifier: MIT
#include "model/uSky.h"

#include "image/PhotographLoader.h"

#include "image/RimRays.h"

#include "image/uPhotograph.h"
#include "sun/uSolarTrack.h"
#include "sun/uSunInfo.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

TSky::TSky() {
    Photograph = std::make_unique<TPhotograph>();
    Grid = std::make_unique<TGrid>();
    WebVisible = false;
    // Sized from Grid's cell count, so Grid must exist first; the analyses then use one index for
    // a cell in both.
    Cells = std::make_unique<TCells>(Grid->GetCellCount());
    SunTracks.clear();
    SolarTrack = std::make_unique<TSolarTrack>();
}

TSky::~TSky() {
    Photograph.reset();
    Grid.reset();
    Cells.reset();
    SunTracks.clear();
    SolarTrack.reset();
}

void TSky::LoadPhotograph(const std::string& fileName) {
    Photograph->Load(fileName);
}

void TSky::SetBusyIndicator(TBusyIndicator indicator) {
    Photograph->SetBusyIndicator(std::move(indicator));
}

void TSky::LoadPhotograph(const std::string& fileName, int percent, TPhotographLoader& loader) {
    loader.Load(*Photograph, fileName, percent);
}

// Overwrites the grid, the cells and the solar track in place instead of allocating new ones, so
// references handed out by GridRef and CellsRef stay valid.
void TSky::StartOver() {
    Photograph->StartOver();
    WebVisible = false;
    *Grid = TGrid();
    for (int32_t i = 0; i < Cells->GetCount(); ++i)
        Cells->GetCell(i) = TCell();
    // The records move to the spares before the list is cleared. After the moves SunTracks holds
    // only null pointers, so nothing may read it until ClearSunTracks has run.
    for (std::unique_ptr<TSunInfo>& info : SunTracks)
        SpareSunInfos.push_back(std::move(info));
    ClearSunTracks();
    *SolarTrack = TSolarTrack();
    ProjectedLoc = TGridLoc();
    ProjectedLensType = -1;
    MaskShapes = TMaskShapes();
    MaskImage.Reset(0, 0);
    OutsideUnknown = false;
    // Mask itself still has its old marks; the cleared flag makes SampleRule redo them before it
    // hands the mask out again.
    MaskBuilt = false;
}

// Returns a rule without a mask when there is nothing to mark, and otherwise brings the cached
// Mask up to date first.
TSampleRule TSky::SampleRule() {
    TSampleRule rule;
    rule.OutsideUnknown = OutsideUnknown;
    // A lens of a narrower field than the web's circle: under the same rule
    // as the pixels off the image, the pixels beyond its field are unknown.
    const double edge = Grid->GetEdgeZenith();
    const bool lensField = OutsideUnknown && edge < 90.0;
    if (MaskShapes.Empty() && MaskImage.Empty() && !lensField)
        return rule;
    // The reduced image's size; the black/white image need not be classified yet.
    const TBitmap& bw = Photograph->ColorImageRef();
    const TGridLoc loc = Grid->GetGridLoc();
    // Carries OutsideUnknown into the comparison below. With an edge of 60, switching it off
    // changes this value from 60 to 90, so a mask that also holds shapes is rebuilt without the
    // lens field.
    const double maskEdge = lensField ? edge : 90.0;
    // A changed centre, radius, north or lens type shows up here, which is why the methods that
    // alter the web leave MaskBuilt alone.
    const bool sameWeb = loc.CenterX == MaskLoc.CenterX && loc.CenterY == MaskLoc.CenterY &&
                         loc.Radius == MaskLoc.Radius && loc.North == MaskLoc.North &&
                         Grid->GetLensType() == MaskLens && maskEdge == MaskEdge;
    if (!MaskBuilt || !sameWeb || Mask.Width() != bw.Width() || Mask.Height() != bw.Height()) {
        Mask.Reset(bw.Width(), bw.Height());
        Mask.MarkFrom(MaskImage);
        Mask.MarkShapes(MaskShapes, *Grid);
        if (lensField)
            Mask.MarkBeyondZenith(edge, *Grid);
        MaskBuilt = true;
        MaskLoc = loc;
        MaskLens = Grid->GetLensType();
        MaskEdge = maskEdge;
    }
    // Points at the member, not at a copy: a later call that rebuilds the mask also changes what
    // an earlier rule sees.
    rule.Mask = &Mask;
    return rule;
}

TBitmap& TSky::GetColorImage() {
    return Photograph->GetColorImage();
}

TBitmap& TSky::GetBWImage() {
    return Photograph->GetBWImage();
}

void TSky::DrawWeb(TCanvas& canvas, int textLeft, int textTop) {
    if (WebVisible)
        Grid->DrawMarksAndWeb(canvas, textLeft, textTop);
    else
        Grid->DrawMarks(canvas, textLeft, textTop);
}

void TSky::SetReduction(int percent) {
    Photograph->SetReduction(percent);
}

void TSky::ApplyBWInfo(const TBW_Info& info) {
    Photograph->ApplyBWInfo(info);
}

void TSky::SetWebVisible(bool visible) {
    WebVisible = visible;
}

void TSky::SetLensType(int lensType) {
    Grid->SetLensType(lensType);
}

void TSky::SetEdgeZenith(double zenith) {
    Grid->SetEdgeZenith(zenith);
}

bool TSky::IsInCircle(int x, int y) const {
    return Grid->IsInCircle(x, y);
}

bool TSky::IsOnResizeHandle(int x, int y) const {
    return Grid->IsOnResizeHandle(x, y);
}

bool TSky::IsOnNorthMark(int x, int y) const {
    return Grid->IsOnNorthMark(x, y);
}

void TSky::MoveWeb(int dx, int dy) {
    Grid->MoveWeb(dx, dy);
}

void TSky::ResizeWeb(int dr) {
    Grid->ResizeWeb(dr);
}

void TSky::PointNorthTo(int x, int y) {
    Grid->PointNorthTo(x, y);
}

void TSky::DirectionAt(int x, int y, TPolar& direction) const {
    direction = Grid->DirectionAt(x, y);
}

void TSky::GetGridLoc(TGridLoc& loc) const {
    loc = Grid->GetGridLoc();
}

void TSky::SetGridLoc(TGridLoc loc) {
    Grid->SetGridLoc(loc);
}

// The search comes before any change to the grid, so its exception leaves the web untouched. The
// circle returned is the unrounded one.
TImageCircle TSky::FitWebToImageCircle() {
    const TImageCircle circle = FindCircleOnPhotograph();
    TGridLoc loc = Grid->GetGridLoc();
    // Nearest, not truncated: the circle's own position is what counts here.
    loc.CenterX = int32_t(std::lround(circle.CenterX));
    loc.CenterY = int32_t(std::lround(circle.CenterY));
    // A radius below half a pixel would round to 0; it is raised to 1.
    loc.Radius = std::max(1, int(std::lround(circle.Radius)));
    Grid->SetGridLoc(loc);
    return circle;
}

TImageCircle TSky::FindCircleOnPhotograph() const {
    const TBitmap& reduced = Photograph->ColorImageRef();
    try {
        return FindImageCircle(reduced);
    } catch (const ENoImageCircle&) {
        // A rim too faint or ragged in the reduced image may be clear in
        // what the decode kept of the full-size rows.
        const TRimRays* rays = Photograph->FullSizeRimRays();
        // Without full-size rays the first search's own exception goes on to the caller.
        if (!rays)
            throw;
        // If this search fails too, its ENoImageCircle leaves the method, as the handler does not
        // catch it.
        const TImageCircle full = FindImageCircle(*rays);
        // Reduced pixel i shows full-size pixel i * full / reduced.
        const double sx = double(reduced.Width()) / rays->Rays().Width;
        // For a 4000 x 3000 photograph reduced to 1000 x 750 both factors are 0.25, so a centre at
        // 2000 becomes 500 and a radius of 1400 becomes 350. Rounded image sizes can make the
        // factors differ slightly, hence their mean for the radius.
        const double sy = double(reduced.Height()) / rays->Rays().Height;
        return {full.CenterX * sx, full.CenterY * sy, full.Radius * (sx + sy) / 2};
    }
}

} // namespace zv
