// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/LensFunction.h"
#include "canopy/ZoneSet.h"

#include <cstdint>
#include <vector>

namespace zv {

class TBitmap;
class TBWImage;
class TGrid;
class TPixelMask;

// Pixels per zone of one black/white image: zone ring * Segments + segment.
struct TZoneCounts {
    int Rings = 0;
    int Segments = 0;
    std::vector<int64_t> Pixels;
    std::vector<int64_t> Sky;
    // When asked for: the zone's pixels of the web's circle that are not
    // counted (off the image or masked). Empty otherwise.
    std::vector<int64_t> Unknown;
};

// Counts the pixels of each zone: the pixels that the web's sampling visits
// (integer offsets within its radius) and that lie on the image, each put in
// a zone by the direction the web gives its offset (the web's azimuth, and
// the lens function's zenith of the web's distance). A pixel is sky when the
// first of its bytes is not 0.
//
// Most pixels are put in their zones by the web's fast zone classifier
// (web/ZoneClassifier.h), which leaves only the pixels near a bound to the
// exact formulas.
// Masked pixels (mask, when given, of the image's size) are left out;
// with countUnknown they and the pixels off the image fill Unknown.
TZoneCounts CountZones(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                       const TLensFunction& lens, const TPixelMask* mask = nullptr,
                       bool countUnknown = false);
// The same on a black/white image of one bit a pixel.
TZoneCounts CountZones(const TGrid& grid, const TBWImage& bwImage, const TZoneSet& zones,
                       const TLensFunction& lens, const TPixelMask* mask = nullptr,
                       bool countUnknown = false);

// The same counts with the exact direction of every pixel (for tests).
TZoneCounts CountZonesDirect(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                             const TLensFunction& lens);

} // namespace zv
