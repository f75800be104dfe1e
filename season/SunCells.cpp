// SPDX-License-Identifier: MIT
#include "season/SunCells.h"

#include <cmath>

namespace zv {

namespace {

// How far the pixel may lie from the exact point, with room for the
// rounding of the web's own formulas.
constexpr double kPixelMargin = 1.5;
// Beyond this north the sum north + 180 + azimuth loses the precision the
// azimuth margin counts on.
constexpr double kMaxNorth = 1e6;

} // namespace

TSunCellFinder::TSunCellFinder(const TGrid& grid) : Grid(grid), Classifier(grid) {
    Loc = grid.GetGridLoc();
    UseFast =
        std::isfinite(Loc.North) && std::fabs(Loc.North) < kMaxNorth && Loc.Radius > 2 * kMinRho;
    FastRadius = double(Loc.Radius) - kPixelMargin;
    for (int k = 0; k < TGrid::kRingCount; ++k) {
        OuterRadius[size_t(k)] = grid.ZenithToRadius(grid.GetOuterZenith(k));
        SectorsPerDegree[size_t(k)] = 1.0 / grid.GetSectorWidth(k);
    }
}

int32_t TSunCellFinder::FastCell(double rho, double azimuth) const {
    int ring = 0;
    while (ring < TGrid::kRingCount && rho > OuterRadius[size_t(ring)])
        ++ring;
    if (ring == TGrid::kRingCount)
        return -1;
    if (rho + kPixelMargin >= OuterRadius[size_t(ring)] ||
        (ring > 0 && rho - kPixelMargin <= OuterRadius[size_t(ring - 1)]))
        return -1;
    // The pixel's azimuth differs from the sun's by less than the angle
    // that the margin subtends at rho; asin(u) < 1.02 u for u <= 3/16.
    const double margin = 1.02 * (kPixelMargin / rho) * RadToDeg + 1e-9;
    const double a = azimuth < 0.0 ? azimuth + 360.0 : azimuth;
    // In sectors: a rounding of the quotient moves s far less than the margin.
    const double s = a * SectorsPerDegree[size_t(ring)];
    if (!(s >= 0.0 && s < double(Grid.GetSectorCount(ring))))
        return -1;
    const int32_t sector = int32_t(s);
    const double offset = s - double(sector);
    const double sectorMargin = margin * SectorsPerDegree[size_t(ring)];
    if (offset <= sectorMargin || 1.0 - offset <= sectorMargin)
        return -1;
    return Grid.GetFirstCell(ring) + sector;
}

int32_t TSunCellFinder::ExactCell(int32_t x, int32_t y) const {
    if (!Grid.IsInCircle(x, y))
        return -1;
    return Classifier.CellAt(int64_t(x) - Loc.CenterX, int64_t(y) - Loc.CenterY);
}

} // namespace zv
