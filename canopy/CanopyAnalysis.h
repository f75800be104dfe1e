// SPDX-License-Identifier: MIT
#pragma once

// The canopy analysis: leaf area index, clumping, leaf angle and diffuse
// non-interceptance from the gap fraction by zenith ring, and automatic
// thresholds, on the same black/white image and web as the openness.
//
// The calls a window dialog or the batch tool make:
//   AnalyseCanopy(grid, bwImage, zones, lens)      estimates + per-ring table
//   SkyHistogram / AutoThreshold (AutoThreshold.h) histogram, each method,
//                                                  optional gamma
//   ThresholdBarPosition(weights, k)               bar position 0..1000 for k
//   CanopyBlock / WriteRingTable (CanopyReport.h)  Copy's TAB block, Save's TSV
// Zone sets are in ZoneSet.h, lens functions in LensFunction.h. Everything
// throws ECanopyError (CanopyError.h) with a message for the user.

#include "canopy/AutoThreshold.h"
#include "canopy/CanopyEstimates.h"
#include "canopy/CanopyReport.h"
#include "canopy/LensFunction.h"
#include "canopy/ZoneCounter.h"
#include "canopy/ZoneSet.h"

namespace zv {

class TBitmap;
class TBWImage;
class TGrid;
class TPixelMask;

// Counts the zones of bwImage under grid and estimates from them. grid gives
// the centre, radius, north and (for the web's projection) the lens type.
// Masked pixels (mask, when given) are left out of the zones; with
// measureCovered the result gives the share of the zones they rest on.
TCanopyResult AnalyseCanopy(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                            const TLensFunction& lens, const TPixelMask* mask = nullptr,
                            bool measureCovered = false);
TCanopyResult AnalyseCanopy(const TGrid& grid, const TBWImage& bwImage, const TZoneSet& zones,
                            const TLensFunction& lens, const TPixelMask* mask = nullptr,
                            bool measureCovered = false);

} // namespace zv
