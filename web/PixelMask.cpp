// SPDX-License-Identifier: MIT
#include "web/PixelMask.h"

#include "web/uGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

bool InAzimuthRange(double azimuth, double from, double to) {
    const auto wrap = [](double a) {
        a = std::fmod(a, 360.0);
        return a < 0 ? a + 360.0 : a;
    };
    const double a = wrap(azimuth);
    const double f = wrap(from);
    const double t = wrap(to);
    if (std::fabs(to - from) >= 360.0)
        return true;
    return f <= t ? (a >= f && a <= t) : (a >= f || a <= t);
}

bool InPolygon(const TMaskPolygon& polygon, double x, double y) {
    bool inside = false;
    const size_t n = polygon.Points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TMaskPoint& a = polygon.Points[i];
        const TMaskPoint& b = polygon.Points[j];
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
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

void TPixelMask::MarkShapes(const TMaskShapes& shapes, const TGrid& grid) {
    const TGridLoc loc = grid.GetGridLoc();
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            bool hit = false;
            if (!shapes.Sectors.empty()) {
                const double dx = double(x) - loc.CenterX;
                const double dy = double(y) - loc.CenterY;
                const double zenith = grid.ZenithOfDistance(TGrid::DistanceOfOffset(dx, dy));
                const double azimuth = grid.AzimuthOfOffset(dx, dy);
                for (const TMaskSector& s : shapes.Sectors)
                    if (zenith >= s.ZenithFrom && zenith <= s.ZenithTo &&
                        InAzimuthRange(azimuth, s.AzimuthFrom, s.AzimuthTo)) {
                        hit = true;
                        break;
                    }
            }
            for (size_t i = 0; !hit && i < shapes.Circles.size(); ++i) {
                const TMaskCircle& c = shapes.Circles[i];
                hit = (x - c.X) * (x - c.X) + (y - c.Y) * (y - c.Y) <= c.Radius * c.Radius;
            }
            for (size_t i = 0; !hit && i < shapes.Polygons.size(); ++i)
                hit = shapes.Polygons[i].Points.size() >= 3 &&
                      InPolygon(shapes.Polygons[i], x + 0.5, y + 0.5);
            if (hit)
                Mark(x, y);
        }
    }
}

} // namespace zv
