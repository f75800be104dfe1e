// SPDX-License-Identifier: MIT
#include "image/RimRays.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv {

// Samples brightness along rays from the picture's centre while its rows stream past. TRayGeometry
// turns a ray and a distance into the nearest pixel. TRimRays::Prepare walks that geometry once to
// file each sample under its row, TakeRow then scatters a row's values into ray order, and
// Brightness reads them back by ray and distance. Prepare must come first; for an unchanged size
// it leaves the old values in place until their rows pass again.
TRayGeometry::TRayGeometry(int width, int height)
    : Width(width), Height(height), OriginX((width - 1) / 2.0), OriginY((height - 1) / 2.0) {
    for (int i = 0; i < kRimRays; ++i) {
        Cos[i] = std::cos(i * 2 * std::numbers::pi / kRimRays);
        Sin[i] = std::sin(i * 2 * std::numbers::pi / kRimRays);
    }
}

double TRayGeometry::Length(int i) const {
    const double c = Cos[i], s = Sin[i];
    double t = 1e300;
    // The nearer of the two frame edges the ray heads for ends it. The 1e-12 guard skips an axis
    // the ray runs along, as cos(pi / 2) comes out near 6e-17, not 0.
    if (c > 1e-12)
        t = std::min(t, (Width - 1 - OriginX) / c);
    else if (c < -1e-12)
        t = std::min(t, -OriginX / c);
    if (s > 1e-12)
        t = std::min(t, (Height - 1 - OriginY) / s);
    else if (s < -1e-12)
        t = std::min(t, -OriginY / s);
    return t;
}

int TRayGeometry::PixelX(int i, double t) const {
    return std::clamp(int(std::lround(OriginX + t * Cos[i])), 0, Width - 1);
}

int TRayGeometry::PixelY(int i, double t) const {
    return std::clamp(int(std::lround(OriginY + t * Sin[i])), 0, Height - 1);
}

void TRimRays::Prepare(int width, int height) {
    RowsTaken = 0;
    if (width == Geometry.Width && height == Geometry.Height)
        return; // the same layout again
    Geometry = TRayGeometry(width, height);
    // Ray i keeps distances 0..floor(length) and the frame.
    int32_t total = 0;
    for (int i = 0; i < kRimRays; ++i) {
        RayStart[size_t(i)] = total;
        // A width of 100 puts the origin at 49.5, so ray 0 has length 49.5 and takes 49 + 2 = 51
        // slots: distances 0 to 49, then the frame.
        total += int32_t(std::floor(Geometry.Length(i))) + 2;
    }
    RayStart[kRimRays] = total;
    Values.assign(size_t(total), 0);
    // Each sample filed under its row, by counting first.
    RowStart.assign(size_t(height) + 1, 0);
    const auto forEach = [this](auto&& take) {
        for (int i = 0; i < kRimRays; ++i) {
            const int32_t last = RayStart[size_t(i) + 1] - 1; // the frame's slot
            const double length = Geometry.Length(i);
            for (int32_t slot = RayStart[size_t(i)]; slot <= last; ++slot) {
                const double t = slot == last ? length : double(slot - RayStart[size_t(i)]);
                take(Geometry.PixelX(i, t), Geometry.PixelY(i, t), slot);
            }
        }
    };
    // Counting row y at y + 1 lets the running sum turn RowStart[y] into the index of the row's
    // first sample.
    forEach([this](int, int y, int32_t) { ++RowStart[size_t(y) + 1]; });
    for (size_t y = 1; y < RowStart.size(); ++y)
        RowStart[y] += RowStart[y - 1];
    Samples.resize(size_t(total));
    // A separate cursor per row, so that filling Samples leaves RowStart intact for TakeRow.
    std::vector<int32_t> next(RowStart.begin(), RowStart.end() - 1);
    forEach([&](int x, int y, int32_t slot) { Samples[size_t(next[size_t(y)]++)] = {x, slot}; });
}

void TRimRays::TakeRow(int y, const uint8_t* row) {
    if (y < 0 || y >= Geometry.Height)
        return;
    for (int32_t k = RowStart[size_t(y)]; k < RowStart[size_t(y) + 1]; ++k) {
        const uint8_t* p = row + size_t(Samples[size_t(k)].X) * 3;
        Values[size_t(Samples[size_t(k)].Slot)] = uint16_t(p[0] + p[1] + p[2]);
    }
    // Only the highest row is remembered, so Complete relies on rows arriving without gaps.
    RowsTaken = std::max(RowsTaken, y + 1);
}

int TRimRays::Brightness(int i, double t) const {
    const int32_t first = RayStart[size_t(i)];
    const int32_t frame = RayStart[size_t(i) + 1] - 1;
    const double whole = std::floor(t);
    // A distance that is no whole number is the frame's: the fit reads no other.
    const int32_t slot =
        whole == t && first + int32_t(whole) < frame ? first + int32_t(whole) : frame;
    return Values[size_t(slot)];
}

} // namespace zv
