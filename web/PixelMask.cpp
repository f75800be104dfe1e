// SPDX-License-Identifier: MIT
#include "web/PixelMask.h"

#include "web/CircleSpans.h"
#include "web/uGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The screen direction of an azimuth under the web: screen bearing =
// azimuth + north - 180, clockwise from up, (sin b, -cos b) in image rows.
struct TRay {
    double X, Y;
};

TRay RayOfAzimuth(const TGridLoc& loc, double azimuth) {
    const double b = (azimuth + loc.North - 180.0) * kDegree;
    return {std::sin(b), -std::cos(b)};
}

// The cross product a x p: positive where p lies clockwise (on the screen)
// from a by less than 180 degrees, as image rows point down. A pixel on a
// bound's ray counts as on it despite the rounding of the ray's direction.
double Cross(const TRay& a, double px, double py) {
    const double c = a.X * py - a.Y * px;
    return std::fabs(c) <= 1e-9 * (std::fabs(px) + std::fabs(py)) ? 0.0 : c;
}

// v rounded by round (floor or ceil) and clamped to low..high before the
// conversion, so that a shape far beyond the image converts safely.
template <typename Round> int64_t ClampedIndex(double v, int64_t low, int64_t high, Round round) {
    if (!(v > double(low)))
        return low;
    if (!(v < double(high)))
        return high;
    return int64_t(round(v));
}

int64_t Floor(double v, int64_t low, int64_t high) {
    return ClampedIndex(v, low, high, [](double x) { return std::floor(x); });
}

int64_t Ceil(double v, int64_t low, int64_t high) {
    return ClampedIndex(v, low, high, [](double x) { return std::ceil(x); });
}

} // namespace

void TPixelMask::Reset(int32_t width, int32_t height) {
    W = std::max(width, 0);
    H = std::max(height, 0);
    Masked = 0;
    Bytes.assign(size_t(W) * size_t(H), 0);
}

void TPixelMask::Mark(int32_t x, int32_t y) {
    uint8_t& b = Bytes[size_t(y) * size_t(W) + size_t(x)];
    Masked += b == 0;
    b = 1;
}

void TPixelMask::MarkFrom(const TPixelMask& other) {
    if (other.W != W || other.H != H || other.Empty())
        return;
    for (size_t i = 0; i < Bytes.size(); ++i)
        if (other.Bytes[i] && !Bytes[i]) {
            Bytes[i] = 1;
            ++Masked;
        }
}

void TPixelMask::MarkSpan(int64_t y, double xFrom, double xTo) {
    // Pixels whose centres lie within xFrom..xTo.
    const int64_t first = Ceil(xFrom - 0.5, 0, W);
    const int64_t last = Floor(xTo - 0.5, -1, W - 1);
    for (int64_t x = first; x <= last; ++x)
        Mark(int32_t(x), int32_t(y));
}

void TPixelMask::MarkColumns(int64_t y, int64_t first, int64_t last) {
    for (int64_t x = std::max<int64_t>(first, 0); x <= std::min<int64_t>(last, W - 1); ++x)
        Mark(int32_t(x), int32_t(y));
}

void TPixelMask::MarkBeyondZenith(double zenith, const TGrid& grid) {
    const TGridLoc loc = grid.GetGridLoc();
    const int64_t r = loc.Radius;
    const double edge = grid.ZenithToRadius(zenith);
    // The web's own zenith of the offset, so that a pixel is beyond the
    // field exactly when the cells and zones see it there.
    const auto beyond = [&](int64_t dx, int64_t dy) {
        return grid.ZenithOfDistance(TGrid::DistanceOfOffset(double(dx), double(dy))) > zenith;
    };
    const int64_t yFirst = std::max<int64_t>(loc.CenterY - r, 0);
    const int64_t yLast = std::min<int64_t>(loc.CenterY + r, H - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t dy = y - loc.CenterY;
        const int64_t h = CircleHalfWidth(r, dy);
        // The last offset of the row within the field, -1 when none is.
        int64_t inner = -1;
        if (!beyond(0, dy)) {
            const double room = edge * edge - double(dy) * double(dy);
            inner = room > 0.0 ? std::min<int64_t>(h, int64_t(std::sqrt(room))) : 0;
            while (inner < h && !beyond(inner + 1, dy))
                ++inner;
            while (inner > 0 && beyond(inner, dy))
                --inner;
        }
        if (inner >= h)
            continue;
        MarkColumns(y, loc.CenterX - h, loc.CenterX - inner - 1);
        MarkColumns(y, loc.CenterX + inner + 1, loc.CenterX + h);
    }
}

void TPixelMask::MarkSector(const TMaskSector& s, const TGrid& grid) {
    const TGridLoc loc = grid.GetGridLoc();
    const double inner = s.ZenithFrom <= 0 ? -1.0 : grid.ZenithToRadius(s.ZenithFrom);
    // No analysis looks beyond the horizon circle.
    const double outer = grid.ZenithToRadius(std::min(s.ZenithTo, 90.0));
    if (!(outer >= 0))
        return;
    const double span = s.AzimuthTo - s.AzimuthFrom;
    double sweep = std::fmod(span, 360.0);
    if (sweep < 0)
        sweep += 360.0;
    const bool whole = std::fabs(span) >= 360.0;
    const TRay from = RayOfAzimuth(loc, s.AzimuthFrom);
    const TRay to = RayOfAzimuth(loc, s.AzimuthTo);
    const double inner2 = inner < 0 ? -1.0 : inner * inner;
    const double outer2 = outer * outer;
    const int64_t r = int64_t(std::ceil(outer));
    const int64_t yFirst = std::max<int64_t>(loc.CenterY - r, 0);
    const int64_t yLast = std::min<int64_t>(loc.CenterY + r, H - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const double dy = double(y - loc.CenterY);
        if (dy * dy > outer2)
            continue;
        const double h = std::sqrt(outer2 - dy * dy);
        const int64_t xFirst = Ceil(loc.CenterX - h, 0, W);
        const int64_t xLast = Floor(loc.CenterX + h, -1, W - 1);
        for (int64_t x = xFirst; x <= xLast; ++x) {
            const double dx = double(x - loc.CenterX);
            const double d2 = dx * dx + dy * dy;
            if (d2 < inner2 || d2 > outer2)
                continue;
            bool inside = whole;
            if (!inside) {
                const bool afterFrom = Cross(from, dx, dy) >= 0;
                const bool beforeTo = Cross(to, dx, dy) <= 0;
                inside = sweep <= 180.0 ? afterFrom && beforeTo : afterFrom || beforeTo;
                if (dx == 0 && dy == 0)
                    inside = true;
            }
            if (inside)
                Mark(int32_t(x), int32_t(y));
        }
    }
}

void TPixelMask::MarkCircle(const TMaskCircle& c) {
    const int64_t yFirst = Ceil(c.Y - c.Radius - 0.5, 0, H);
    const int64_t yLast = Floor(c.Y + c.Radius + 0.5, -1, H - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const double dy = double(y) - c.Y;
        if (dy * dy > c.Radius * c.Radius)
            continue;
        const double h = std::sqrt(c.Radius * c.Radius - dy * dy);
        // Pixel x is in when (x - X)^2 + dy^2 <= R^2: x within X -+ h.
        MarkSpan(y, c.X - h + 0.5, c.X + h + 0.5);
    }
}

void TPixelMask::MarkPolygon(const TMaskPolygon& polygon, std::vector<double>& crossings) {
    const size_t n = polygon.Points.size();
    if (n < 3)
        return;
    double top = polygon.Points[0].Y;
    double bottom = top;
    for (const TMaskPoint& p : polygon.Points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const int64_t yFirst = Floor(top, 0, H);
    const int64_t yLast = Ceil(bottom, -1, H - 1);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        // The even-odd rule at the pixel centres' height.
        const double cy = double(y) + 0.5;
        crossings.clear();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const TMaskPoint& a = polygon.Points[i];
            const TMaskPoint& b = polygon.Points[j];
            if ((a.Y > cy) != (b.Y > cy))
                crossings.push_back((b.X - a.X) * (cy - a.Y) / (b.Y - a.Y) + a.X);
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            MarkSpan(y, crossings[k], crossings[k + 1]);
    }
}

void TPixelMask::MarkShapes(const TMaskShapes& shapes, const TGrid& grid) {
    for (const TMaskSector& s : shapes.Sectors)
        MarkSector(s, grid);
    for (const TMaskCircle& c : shapes.Circles)
        MarkCircle(c);
    std::vector<double> crossings;
    for (const TMaskPolygon& p : shapes.Polygons)
        MarkPolygon(p, crossings);
}

} // namespace zv
