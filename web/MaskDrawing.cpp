// SPDX-License-Identifier: MIT
#include "web/MaskDrawing.h"

#include "web/u3DGeometry.h"
#include "web/uGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Turns drags on the image into mask shapes and finds, removes or scales such shapes. Sectors are
// ranges of azimuth and zenith, so points are first converted to directions through the grid, and
// the same sector covers other pixels when the grid changes. Circles and polygons stay in image
// coordinates and need no grid, but have to be scaled with the image.
TPolar DirectionOf(const TGrid& grid, double x, double y) {
    const TGridLoc loc = grid.GetGridLoc();
    const double dx = x - double(loc.CenterX);
    const double dy = y - double(loc.CenterY);
    return {grid.AzimuthOfOffset(dx, dy), grid.ZenithOfDistance(TGrid::DistanceOfOffset(dx, dy))};
}

// A zenith beyond the horizon (or none, past an orthogonal lens's rim) is
// the horizon: dragging out of the circle reaches it.
double HorizonClamped(double zenith) {
    return std::isnan(zenith) ? 90.0 : std::clamp(zenith, 0.0, 90.0);
}

// To the tenth of a degree, as the read-out shows it.
double Tenth(double degrees) {
    return std::round(degrees * 10.0) / 10.0;
}

// The angle from one azimuth to the other towards growing azimuth: 350 to 10 gives 20, but 10 to
// 350 gives 340.
double Sweep(double from, double to) {
    return Normalize360(to - from);
}

} // namespace

TMaskSector SectorFromDrag(const TGrid& grid, double x0, double y0, double x1, double y1) {
    const TPolar a = DirectionOf(grid, x0, y0);
    const TPolar b = DirectionOf(grid, x1, y1);
    // The sector takes the shorter way round, whichever way the drag went. From 170 to -170 the
    // sweep is 20, so the order stays; the reverse drag sweeps 340 and is swapped into the same
    // sector. AzimuthFrom can therefore be greater than AzimuthTo.
    const bool forward = Sweep(a.Azimuth, b.Azimuth) <= 180.0;
    const double za = HorizonClamped(a.Zenith);
    const double zb = HorizonClamped(b.Zenith);
    TMaskSector s;
    s.AzimuthFrom = Tenth(Normalize180(forward ? a.Azimuth : b.Azimuth));
    s.AzimuthTo = Tenth(Normalize180(forward ? b.Azimuth : a.Azimuth));
    s.ZenithFrom = Tenth(std::min(za, zb));
    s.ZenithTo = Tenth(std::max(za, zb));
    return s;
}

TMaskCircle CircleFromDrag(double x0, double y0, double x1, double y1) {
    return {x0, y0, std::hypot(x1 - x0, y1 - y0)};
}

bool SectorContains(const TMaskSector& s, const TGrid& grid, double x, double y) {
    const TPolar p = DirectionOf(grid, x, y);
    const double zenith = HorizonClamped(p.Zenith);
    // The unclamped zenith is tested too: a point at 95 degrees is clamped to 90 and would
    // otherwise fall into a sector that reaches the horizon.
    if (zenith < s.ZenithFrom || zenith > std::min(s.ZenithTo, 90.0) || p.Zenith > 90.0)
        return false;
    // A full turn needs its own case, as a sweep from -180 to 180 wraps to 0 and would leave a
    // single direction.
    if (std::fabs(s.AzimuthTo - s.AzimuthFrom) >= 360.0)
        return true;
    // Measuring both angles from AzimuthFrom handles the wrap: in a sector from 170 to -170,
    // azimuth 175 gives 5 <= 20 and is inside, 165 gives 355 and is not.
    return Sweep(s.AzimuthFrom, p.Azimuth) <= Sweep(s.AzimuthFrom, s.AzimuthTo);
}

bool CircleContains(const TMaskCircle& c, double x, double y) {
    return std::hypot(x - c.X, y - c.Y) <= c.Radius;
}

bool PolygonContains(const TMaskPolygon& polygon, double x, double y) {
    const std::vector<TMaskPoint>& p = polygon.Points;
    // Even-odd rule: each edge that crosses the point's row to the right of it flips the flag. An
    // edge counts only if its ends lie on different sides of the row, so the division is never by
    // zero.
    bool inside = false;
    // j trails i by one point and starts at the last, which closes the polygon. With no points j
    // wraps, but the loop does not run.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].Y > y) != (p[j].Y > y) &&
            x < (p[j].X - p[i].X) * (y - p[i].Y) / (p[j].Y - p[i].Y) + p[i].X)
            inside = !inside;
    return p.size() >= 3 && inside;
}

// Removes at most one shape: circles are tried first, then polygons, then sectors, and || stops at
// the first success. Within a list the last entry goes first.
bool RemoveShapeAt(TMaskShapes& shapes, const TGrid& grid, double x, double y) {
    const auto removeLast = [](auto& list, auto contains) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (contains(*it)) {
                // A reverse iterator's base() is one element further on, so the next one's base()
                // is the element found. The erase invalidates the iterator, hence the immediate
                // return.
                list.erase(std::next(it).base());
                return true;
            }
        return false;
    };
    return removeLast(shapes.Circles,
                      [&](const TMaskCircle& c) { return CircleContains(c, x, y); }) ||
           removeLast(shapes.Polygons,
                      [&](const TMaskPolygon& p) { return PolygonContains(p, x, y); }) ||
           removeLast(shapes.Sectors,
                      [&](const TMaskSector& s) { return SectorContains(s, grid, x, y); });
}

// Sectors are angles and stay as they are. With factor 0.5 a circle at (200, 100) of radius 40
// moves to (100, 50) with radius 20.
TMaskShapes ScaledMaskShapes(const TMaskShapes& shapes, double factor) {
    TMaskShapes scaled = shapes;
    if (factor == 1.0)
        return scaled;
    for (TMaskCircle& c : scaled.Circles)
        c = {c.X * factor, c.Y * factor, c.Radius * factor};
    for (TMaskPolygon& polygon : scaled.Polygons)
        for (TMaskPoint& p : polygon.Points)
            p = {p.X * factor, p.Y * factor};
    return scaled;
}

} // namespace zv
