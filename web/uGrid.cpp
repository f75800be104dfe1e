// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "platform/Trunc.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zv {

namespace {

// Upper zenith limit of each ring in degrees, inclusive and ascending, since CellIndexOf takes the
// first ring that fits. The last must stay 90.0 so that every zenith from 0 up to its horizon
// check finds a ring.
constexpr std::array<double, TGrid::kRingCount> kOuterZenith = {
    8.56, 16.03, 24.34, 32.39, 40.93, 49.88, 57.77, 65.03, 73.21, 81.68, 90.0};
// These add up to 360, which must equal kCellCount because that sizes the arrays of TCellCounts.
constexpr std::array<int32_t, TGrid::kRingCount> kSectorCount = {4,  10, 18, 24, 32, 40,
                                                                 40, 40, 48, 52, 52};

} // namespace

TGrid::TGrid() {
    SetLensType(0);
    OuterZenith = kOuterZenith;
    SectorCount = kSectorCount;
    for (int k = 0; k < kRingCount; ++k) {
        // Each ring starts where the previous one ends, in zenith and in cell number: ring 2
        // follows 4 + 10 cells, so it begins at cell 14 with sectors of 360 / 18 = 20 degrees.
        InnerZenith[k] = k == 0 ? 0.0 : OuterZenith[k - 1];
        SectorWidth[k] = 360.0 / double(SectorCount[k]);
        FirstCell[k] = k == 0 ? 0 : FirstCell[k - 1] + SectorCount[k - 1];
    }
}

void TGrid::SetLensType(int32_t lensType) {
    if (lensType >= 0 && lensType <= 2)
        LensType = lensType;
}

void TGrid::SetEdgeZenith(double zenith) {
    EdgeZenith = zenith;
}

TGridLoc TGrid::GetGridLoc() const {
    return {CenterX, CenterY, Radius, North};
}

void TGrid::SetGridLoc(const TGridLoc& loc) {
    CenterX = loc.CenterX;
    CenterY = loc.CenterY;
    Radius = loc.Radius;
    North = loc.North;
}

double TGrid::BearingOfOffset(double dx, double dy) const {
    const double d = std::sqrt(dx * dx + dy * dy);
    if (Trunc(d) <= 0)
        return 0.0;
    // Cosine of the angle from screen up, negated because rows grow downward. Rounding could push
    // it just past 1, where ArcCosDeg gives NaN, hence the clamp. Offset (3, -4) gives 0.8 and
    // bearing 36.87; (-3, -4) gives -36.87.
    double v = -dy / d;
    if (v > 1.0)
        v = 1.0;
    else if (v < -1.0)
        v = -1.0;
    return dx >= 0.0 ? ArcCosDeg(v) : -ArcCosDeg(v);
}

// The centre (d = 0) has zenith 0 whatever the radius, so a web of radius 0
// still puts its one pixel into a cell of ring 0 instead of dividing 0 by 0.
double TGrid::ZenithOfDistance(double d) const {
    if (d == 0.0)
        return 0.0;
    // Inverse of ZenithToRadius. With rho = 0.5 the zenith is 45 equidistant, about 41.4 equisolid
    // and 30 orthogonal. Too large a rho makes the arc sine NaN, which CellIndexOf turns into -1.
    const double rho = d / double(Radius);
    switch (LensType) {
    case 1:
        return 2.0 * ArcSinDeg(rho / std::sqrt(2.0));
    case 2:
        return ArcSinDeg(rho);
    default:
        return rho * 90.0;
    }
}

double TGrid::AzimuthOfOffset(double dx, double dy) const {
    // With North at 45, bearing 45 gives 180 (north) and bearing -45 gives 90: east lies left of
    // north, as when looking up at the sky.
    return Normalize360(BearingOfOffset(dx, dy) - North + 180.0);
}

int32_t TGrid::CellOfOffset(double dx, double dy) const {
    const TPolar p{AzimuthOfOffset(dx, dy), ZenithOfDistance(DistanceOfOffset(dx, dy))};
    return CellIndexOf(p);
}

double TGrid::BearingAt(int32_t x, int32_t y) const {
    // Widening before subtracting keeps far-apart coordinates from overflowing 32 bits.
    return BearingOfOffset(double(x) - double(CenterX), double(y) - double(CenterY));
}

double TGrid::AzimuthAt(int32_t x, int32_t y) const {
    return Normalize360(BearingAt(x, y) - North + 180.0);
}

double TGrid::ZenithAt(int32_t x, int32_t y) const {
    const double dx = double(x) - double(CenterX);
    const double dy = double(y) - double(CenterY);
    return ZenithOfDistance(std::sqrt(dx * dx + dy * dy));
}

TPolar TGrid::DirectionAt(int32_t x, int32_t y) const {
    return {AzimuthAt(x, y), ZenithAt(x, y)};
}

double TGrid::ZenithToRadius(double zenith) const {
    switch (LensType) {
    case 1:
        return SinDeg(zenith / 2.0) * double(Radius) * std::sqrt(2.0);
    case 2:
        return SinDeg(zenith) * double(Radius);
    default:
        return double(Radius) * zenith / 90.0;
    }
}

void TGrid::DirectionToPoint(const TPolar& p, int32_t& x, int32_t& y) const {
    // Undoes AzimuthOfOffset; adding 180 instead of subtracting it differs by a whole turn, which
    // sine and cosine ignore.
    const double a = North + 180.0 + p.Azimuth;
    const double rho = ZenithToRadius(p.Zenith);
    x = Trunc(rho * SinDeg(a) + double(CenterX));
    y = Trunc(double(CenterY) - rho * CosDeg(a));
}

int32_t TGrid::CellIndexOf(const TPolar& p) const {
    if (p.Zenith > 90.0)
        return -1;
    for (int k = 0; k < RingCount; ++k) {
        if (p.Zenith <= OuterZenith[k]) {
            // An azimuth that rounds onto the ring's end (360) or that is NaN
            // must still name a cell of this ring.
            int32_t sector = Trunc(p.Azimuth / SectorWidth[k]);
            if (sector >= SectorCount[k])
                sector = SectorCount[k] - 1;
            else if (sector < 0)
                sector = 0;
            return FirstCell[k] + sector;
        }
    }
    return -1; // a NaN zenith is no direction
}

int32_t TGrid::CellIndexAt(int32_t x, int32_t y) const {
    return CellOfOffset(double(x) - double(CenterX), double(y) - double(CenterY));
}

TPolar TGrid::CellDirection(int32_t cell) const {
    for (int k = 0; cell >= 0 && k < RingCount; ++k) {
        // Cells are numbered ring by ring, so the first ring ending beyond the cell holds it. Cell
        // 14 gives azimuth 10 and zenith (16.03 + 24.34) / 2 = 20.185. A negative cell skips the
        // loop and throws.
        if (cell < FirstCell[k] + SectorCount[k])
            return {(double(cell - FirstCell[k]) + 0.5) * SectorWidth[k],
                    (InnerZenith[k] + OuterZenith[k]) / 2.0};
    }
    throw std::out_of_range("Cell " + std::to_string(cell) +
                            " does not exist; the web has cells 0 to " +
                            std::to_string(CellCount - 1));
}

} // namespace zv
