// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "platform/Trunc.h"

namespace zv {

namespace {

// Whether (x1, y1) lies within the distance whose square is limit (at most
// 2^62) of (x2, y2). The coordinates are 32-bit values or a little beyond, so
// a difference beyond 2^31 already puts the point outside, and the squares of
// the others add up to at most 2^63: exact in 64 unsigned bits.
bool IsWithin(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint64_t limit) {
    constexpr uint64_t Far = uint64_t(1) << 31;
    const uint64_t dx = x1 > x2 ? uint64_t(x1 - x2) : uint64_t(x2 - x1);
    const uint64_t dy = y1 > y2 ? uint64_t(y1 - y2) : uint64_t(y2 - y1);
    if (dx > Far || dy > Far)
        return false;
    return dx * dx + dy * dy <= limit;
}

} // namespace

bool TGrid::IsInCircle(int32_t x, int32_t y) const {
    const uint64_t r = Radius < 0 ? 0u - uint64_t(int64_t(Radius)) : uint64_t(Radius);
    return IsWithin(x, y, CenterX, CenterY, r * r);
}

bool TGrid::IsOnResizeHandle(int32_t x, int32_t y) const {
    const int64_t hx = int64_t(CenterX) + Radius + 30;
    return IsWithin(x, y, hx, CenterY, 400);
}

bool TGrid::IsOnNorthMark(int32_t x, int32_t y) const {
    const int32_t mx = Trunc(double(Radius) * SinDeg(North) + double(CenterX));
    const int32_t my = Trunc(double(CenterY) - double(Radius) * CosDeg(North));
    return IsWithin(x, y, mx, my, 1600);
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
