// SPDX-License-Identifier: MIT
#pragma once

#include "web/u3DGeometry.h"
#include "web/uGridLoc.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace zv {

class TBitmap;
class TBWImage;
class TCanvas;
class TCells;
class TPhotograph;
class TRowFollower;

struct TCellCounts;
struct TCellCountsOnImage;
struct TSampleRule;

// The analysis web over the photograph: where the horizon circle lies, where
// north points on the screen, which lens projection maps zenith angle to
// radius, and the fixed division of the hemisphere into 360 cells in 11 rings.
// Coordinates are reduced-image pixels (column right, row down).
class TGrid {
public:
    static constexpr int kRingCount = 11;
    static constexpr int kCellCount = 360;

    TGrid();

    void SetLensType(int32_t lensType); // 0 equidistant, 1 equisolid, 2 orthogonal; others ignored
    int32_t GetLensType() const { return LensType; }
    void SetEdgeZenith(double zenith);
    double GetEdgeZenith() const { return EdgeZenith; }
    TGridLoc GetGridLoc() const;
    void SetGridLoc(const TGridLoc& loc);
    int32_t GetCellCount() const { return CellCount; }

    // Screen bearing of the point from the centre, degrees clockwise from up.
    double BearingAt(int32_t x, int32_t y) const;
    double AzimuthAt(int32_t x, int32_t y) const;
    double ZenithAt(int32_t x, int32_t y) const;
    TPolar DirectionAt(int32_t x, int32_t y) const;
    double ZenithToRadius(double zenith) const;
    void DirectionToPoint(const TPolar& p, int32_t& x, int32_t& y) const;
    int32_t CellIndexOf(const TPolar& p) const; // -1 above the horizon circle
    int32_t CellIndexAt(int32_t x, int32_t y) const;
    TPolar CellDirection(int32_t cell) const;

    // Drawing (aqua lines, light aqua texts). The three lines of text start
    // at (textLeft, textTop): a window scrolling the image keeps them in view.
    void DrawMarks(TCanvas& canvas, int textLeft = kMarkTextLeft, int textTop = kMarkTextTop) const;
    void DrawResizeArrow(TCanvas& canvas) const;
    void DrawNorthMark(TCanvas& canvas) const;
    void DrawWebLines(TCanvas& canvas) const;
    void DrawMarksAndWeb(TCanvas& canvas, int textLeft = kMarkTextLeft,
                         int textTop = kMarkTextTop) const;
    // The three lines of text that DrawMarks writes: centre, radius, north.
    std::array<std::string, 3> MarkTexts() const;

    // Hit tests and drags.
    bool IsInCircle(int32_t x, int32_t y) const;
    bool IsOnResizeHandle(int32_t x, int32_t y) const;
    bool IsOnNorthMark(int32_t x, int32_t y) const;
    void MoveWeb(int32_t dx, int32_t dy);
    void ResizeWeb(int32_t d);
    void PointNorthTo(int32_t x, int32_t y);

    // Samples the photograph's black/white image into the cells.
    void SampleCells(TPhotograph& photograph, TCells& cells) const;
    // beside, when given (an idle follower), counts half of the rows.
    // The black/white image is 24-bit or one bit a pixel (TBWImage): the
    // same counts either way.
    void SampleCells(const TBitmap& bwImage, TCells& cells, TRowFollower* beside = nullptr) const;
    void SampleCells(const TBWImage& bwImage, TCells& cells, TRowFollower* beside = nullptr) const;
    // The same with masked pixels, and under OutsideUnknown the pixels off
    // the image, left unknown: a cell's openness rests on its known pixels.
    // beside as above, for the rule that leaves every pixel known; so is
    // onImage, the counts of the pixels on the image when they were taken as
    // the image was classified (TCellRowCounter).
    void SampleCells(const TBitmap& bwImage, TCells& cells, const TSampleRule& rule,
                     TRowFollower* beside = nullptr) const;
    void SampleCells(const TBWImage& bwImage, TCells& cells, const TSampleRule& rule,
                     TRowFollower* beside = nullptr,
                     const TCellCountsOnImage* onImage = nullptr) const;
    // The per-cell counts under a rule; Other holds the known canopy pixels.
    TCellCounts CountCells(const TBitmap& bwImage, const TSampleRule& rule) const;
    TCellCounts CountCells(const TBWImage& bwImage, const TSampleRule& rule) const;
    // The per-cell pixel counts behind SampleCells (fast classification).
    TCellCounts CountCells(const TBitmap& bwImage) const;
    TCellCounts CountCells(const TBWImage& bwImage) const;
    // The same counts with CellIndexAt evaluated in full for every pixel.
    TCellCounts CountCellsDirect(const TBitmap& bwImage) const;

    // Ring tables, fixed at construction.
    double GetOuterZenith(int ring) const { return OuterZenith[ring]; }
    double GetInnerZenith(int ring) const { return InnerZenith[ring]; }
    double GetSectorWidth(int ring) const { return SectorWidth[ring]; }
    int32_t GetSectorCount(int ring) const { return SectorCount[ring]; }
    int32_t GetFirstCell(int ring) const { return FirstCell[ring]; }

    // The exact direction of an offset (dx, dy) from the centre: the formulas
    // behind BearingAt, AzimuthAt, ZenithAt and CellIndexAt, for offsets that
    // need not fit image coordinates. Other analyses of the same pixels use
    // them so that a pixel has the same direction everywhere. The distance is
    // d = sqrt(dx * dx + dy * dy) as the web computes it.
    static double DistanceOfOffset(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
    double BearingOfOffset(double dx, double dy) const;
    double AzimuthOfOffset(double dx, double dy) const;
    double ZenithOfDistance(double d) const;

private:
    template <class TImage> TCellCounts CountCellsIn(const TImage& bwImage) const;
    template <class TImage>
    TCellCounts CountCellsIn(const TImage& bwImage, const TSampleRule& rule) const;
    template <class TImage>
    void SampleCellsIn(const TImage& bwImage, TCells& cells, TRowFollower* beside,
                       const TCellCountsOnImage* onImage = nullptr) const;
    template <class TImage>
    void SampleCellsIn(const TImage& bwImage, TCells& cells, const TSampleRule& rule,
                       TRowFollower* beside, const TCellCountsOnImage* onImage = nullptr) const;
    friend class TCellClassifier;

    int32_t CellOfOffset(double dx, double dy) const;

    int32_t CenterX = 300;
    int32_t CenterY = 300;
    int32_t Radius = 200; // pixels of the 90-degree (horizon) circle
    double North = 45.0;  // screen bearing of north, degrees clockwise from up
    int32_t LensType = 0;
    int32_t CellCount = kCellCount;
    int32_t RingCount = kRingCount;
    double EdgeZenith = 90.0; // where the lens's field of view ends
    std::array<double, kRingCount> OuterZenith{};
    std::array<double, kRingCount> InnerZenith{};
    std::array<double, kRingCount> SectorWidth{};
    std::array<int32_t, kRingCount> SectorCount{};
    std::array<int32_t, kRingCount> FirstCell{};
};

// Pixels per cell of one sampling: Sky[i] sky pixels and Other[i] all others
// (canopy or outside the image) of cell i. Fixed arrays, so that sampling
// photograph after photograph takes nothing from the heap.
struct TCellCounts {
    std::array<int64_t, TGrid::kCellCount> Sky{};
    std::array<int64_t, TGrid::kCellCount> Other{};
    std::array<int64_t, TGrid::kCellCount> Unknown{}; // only under a TSampleRule
};

} // namespace zv
