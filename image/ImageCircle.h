// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zv {

class TBitmap;

// A photograph without a circle that can be found: full-frame, or no dark
// surround, or a rim too ragged to fit. The message, "no image circle: "
// and the reason, says which, for the user.
class ENoImageCircle : public std::runtime_error {
public:
    explicit ENoImageCircle(const std::string& reason, bool looksFullFrame = false)
        : std::runtime_error(reason), FullFrame(looksFullFrame) {}
    // No dark surround: the picture fills the frame, as a full-frame fisheye's does.
    bool LooksFullFrame() const { return FullFrame; }

private:
    bool FullFrame;
};

// The radius of 90 degrees on a full-frame fisheye of width x height pixels:
// half the frame's diagonal, rounded, less 2 pixels, as hemispheR sets it, so
// that the same photograph gives both programs the same web (2 pixels are
// 0.1 degree at the horizon).
int32_t FullFrameRadius(int64_t width, int64_t height);

// The circle of a circular fisheye photograph, in image coordinates with the
// centre of pixel (x, y) at (x, y).
struct TImageCircle {
    double CenterX = 0.0;
    double CenterY = 0.0;
    double Radius = 0.0;
};

// Finds the image circle from the dark surround: along rays from the image's
// centre, walking in from the frame, the first place where the brightness
// rises clearly above the surround's level is a rim point; a least-squares
// circle through the rim points, refitted without the points far from it,
// is the answer. Where dark canopy at the horizon hides the rim in many
// directions, the answer is the circle that the outermost rim points of many
// sectors of the turn lie on and hardly any lie beyond. Throws
// ENoImageCircle when there is no dark surround or no clear circle.
// Allocates nothing.
TImageCircle FindImageCircle(const TBitmap& image);

class TRimRays;
// The same on what was kept of a full-size picture's rows; the circle is in
// that picture's coordinates.
TImageCircle FindImageCircle(const TRimRays& rays);

} // namespace zv
