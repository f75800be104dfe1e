#include "web/uGrid.h"

#include "platform/Trunc.h"

namespace zv {

namespace {

// Squares of differences of 32-bit values reach 2^64; their sums need more.
using Wide = __int128;

Wide SquaredDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const Wide dx = x1 - x2;
    const Wide dy = y1 - y2;
    return dx * dx + dy * dy;
}

} // namespace

bool TGrid::IsInCircle(int32_t x, int32_t y) const {
    const Wide r = Radius;
    return SquaredDistance(x, y, CenterX, CenterY) <= r * r;
}

bool TGrid::IsOnResizeHandle(int32_t x, int32_t y) const {
    const int64_t hx = int64_t(CenterX) + Radius + 30;
    return SquaredDistance(x, y, hx, CenterY) <= 400;
}

bool TGrid::IsOnNorthMark(int32_t x, int32_t y) const {
    const int32_t mx = Trunc(double(Radius) * SinDeg(North) + double(CenterX));
    const int32_t my = Trunc(double(CenterY) - double(Radius) * CosDeg(North));
    return SquaredDistance(x, y, mx, my) <= 1600;
}

// Sums beyond the 32-bit range saturate: no drag comes near it, but a settings
// file may start from any value.
void TGrid::MoveWeb(int32_t dx, int32_t dy) {
    CenterX = Trunc(double(int64_t(CenterX) + dx));
    CenterY = Trunc(double(int64_t(CenterY) + dy));
}

void TGrid::ResizeWeb(int32_t d) {
    const int64_t radius = int64_t(Radius) + d;
    if (radius > 0)
        Radius = Trunc(double(radius));
}

void TGrid::PointNorthTo(int32_t x, int32_t y) {
    North = BearingAt(x, y);
}

} // namespace zv
