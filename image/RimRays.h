// SPDX-License-Identifier: MIT
#pragma once

#include "image/CircleGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zv {

// The rays along which the image circle is looked for: kRimRays rays from
// the centre of a width x height image, ray i pointing at i/kRimRays of a
// turn, each reaching the frame; the pixel at distance t is the one nearest
// to the ray's point there.
inline constexpr int kRimRays = 720;

class TRayGeometry {
public:
    TRayGeometry(int width, int height);

    int Width = 0, Height = 0;

    // Distance from the origin to the frame along ray i.
    double Length(int i) const;
    // The pixel the fit reads at distance t along ray i.
    int PixelX(int i, double t) const;
    int PixelY(int i, double t) const;
    TRimPoint At(int i, double t) const { return {OriginX + t * Cos[i], OriginY + t * Sin[i]}; }

private:
    double OriginX = 0.0, OriginY = 0.0;
    std::array<double, kRimRays> Cos{}, Sin{};
};

// What the fit reads of a full-size picture, kept from its rows as they
// pass during a decode to any reduction: the brightness (sum of the three
// bytes) of every pixel the fit may read along each ray, that is at each
// whole distance and at the frame. A few thousand values per ray instead of
// the whole picture; its memory is kept for the next picture of the size.
class TRimRays {
public:
    // Lays the samples out for a width x height picture and forgets what
    // was taken before.
    void Prepare(int width, int height);
    // Takes the samples that lie on source row y (3 bytes a pixel, B G R).
    void TakeRow(int y, const uint8_t* row);
    // Whether every row has passed since Prepare.
    bool Complete() const { return RowsTaken == Geometry.Height && Geometry.Height > 0; }
    const TRayGeometry& Rays() const { return Geometry; }

    // The brightness the fit reads at distance t along ray i: t a whole
    // number up to the frame, or the frame's distance itself.
    int Brightness(int i, double t) const;

private:
    struct TSample {
        int32_t X;    // column on its row
        int32_t Slot; // index into Values
    };
    TRayGeometry Geometry{0, 0};
    std::array<int32_t, kRimRays + 1> RayStart{}; // Values of ray i: [RayStart[i], RayStart[i + 1])
    std::vector<uint16_t> Values;                 // whole distances 0.. then the frame
    std::vector<int32_t> RowStart; // Samples of row y: [RowStart[y], RowStart[y + 1])
    std::vector<TSample> Samples;
    int RowsTaken = 0;
};

} // namespace zv
