// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class TGrid;

// An azimuth-zenith sector of the hemisphere in the web's own directions
// (the numbers its direction read-out shows): azimuths From clockwise to To,
// wrapping past 360, zeniths ZenithFrom..ZenithTo. It follows the web.
struct TMaskSector {
    double AzimuthFrom = 0.0;
    double AzimuthTo = 0.0;
    double ZenithFrom = 0.0;
    double ZenithTo = 90.0;
    bool operator==(const TMaskSector&) const = default;
};

// A disc in reduced-image pixels: fixed in the picture (a levelling bubble).
struct TMaskCircle {
    double X = 0.0;
    double Y = 0.0;
    double Radius = 0.0;
    bool operator==(const TMaskCircle&) const = default;
};

struct TMaskPoint {
    double X = 0.0;
    double Y = 0.0;
    bool operator==(const TMaskPoint&) const = default;
};

// A closed polygon in reduced-image pixels (a tripod leg); the even-odd rule.
struct TMaskPolygon {
    std::vector<TMaskPoint> Points;
    bool operator==(const TMaskPolygon&) const = default;
};

// The shapes that make a photograph's mask; several shapes add up.
struct TMaskShapes {
    std::vector<TMaskSector> Sectors;
    std::vector<TMaskCircle> Circles;
    std::vector<TMaskPolygon> Polygons;
    bool Empty() const { return Sectors.empty() && Circles.empty() && Polygons.empty(); }
    bool operator==(const TMaskShapes&) const = default;
};

// Which pixels of the reduced image are unknown: one byte a pixel, not 0
// where the pixel is masked. Built once a photograph; its storage is kept
// for the next one.
class TPixelMask {
public:
    // Width x height pixels, none masked.
    void Reset(int32_t width, int32_t height);
    int32_t Width() const { return W; }
    int32_t Height() const { return H; }
    bool Empty() const { return Masked == 0; }
    int64_t MaskedCount() const { return Masked; }
    const uint8_t* Row(int32_t y) const { return Bytes.data() + size_t(y) * size_t(W); }
    bool IsMasked(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && x < W && y < H && Bytes[size_t(y) * size_t(W) + size_t(x)];
    }
    void Mark(int32_t x, int32_t y);
    // Marks the pixels masked in other, which has this mask's size or none.
    void MarkFrom(const TPixelMask& other);
    // Marks every pixel that one of the shapes covers; sectors under the web.
    void MarkShapes(const TMaskShapes& shapes, const TGrid& grid);
    // Marks the pixels of the web's circle whose zenith, as the web gives it,
    // lies beyond zenith: those a lens of a narrower field does not see.
    void MarkBeyondZenith(double zenith, const TGrid& grid);

private:
    void MarkSpan(int64_t y, double xFrom, double xTo);
    void MarkColumns(int64_t y, int64_t first, int64_t last);
    void MarkSector(const TMaskSector& s, const TGrid& grid);
    void MarkCircle(const TMaskCircle& c);
    void MarkPolygon(const TMaskPolygon& polygon, std::vector<double>& crossings);

    int32_t W = 0;
    int32_t H = 0;
    int64_t Masked = 0;
    std::vector<uint8_t> Bytes;
};

// Visits the runs of unmasked pixels of one span of the circle's row y:
// offsets dxFirst..dxLast from the centre column cx, pixels the span's
// values (pixelWidth a pixel: three bytes of a bitmap, or a picture's
// samples). visit gets each run's first and last offset and its values.
// Without a mask the span is one run.
template <typename TValue, typename Visit>
void ForEachUnmaskedRun(const TPixelMask* mask, int64_t cx, int64_t y, int64_t dxFirst,
                        int64_t dxLast, const TValue* pixels, Visit visit, int64_t pixelWidth = 3) {
    if (!mask || mask->Empty() || y < 0 || y >= mask->Height()) {
        visit(dxFirst, dxLast, pixels);
        return;
    }
    const uint8_t* row = mask->Row(int32_t(y));
    const int64_t width = mask->Width();
    const auto masked = [&](int64_t dx) { return cx + dx < width && row[cx + dx] != 0; };
    int64_t dx = dxFirst;
    while (dx <= dxLast) {
        while (dx <= dxLast && masked(dx))
            ++dx;
        if (dx > dxLast)
            return;
        int64_t end = dx;
        while (end < dxLast && !masked(end + 1))
            ++end;
        visit(dx, end, pixels + (dx - dxFirst) * pixelWidth);
        dx = end + 1;
    }
}

// How the sampling treats pixels that are neither clearly sky nor canopy.
// The default rule (off-image pixels are canopy, no mask) samples exactly as
// the web always has.
struct TSampleRule {
    bool OutsideUnknown = false;
    const TPixelMask* Mask = nullptr; // null or empty: nothing masked
    bool IsDefault() const { return !OutsideUnknown && (!Mask || Mask->Empty()); }
};

} // namespace zv
