// SPDX-License-Identifier: MIT
#include "canopy/CanopyAnalysis.h"

namespace zv {

// Counts pixels and sky per zone first, then lets EstimateCanopy work from those counts alone. The
// same zone set must go to both steps, since the counts are indexed by its rings. Both overloads
// take this path.
TCanopyResult AnalyseCanopy(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                            const TLensFunction& lens, const TPixelMask* mask,
                            bool measureCovered) {
    return EstimateCanopy(zones, CountZones(grid, bwImage, zones, lens, mask, measureCovered));
}

TCanopyResult AnalyseCanopy(const TGrid& grid, const TBWImage& bwImage, const TZoneSet& zones,
                            const TLensFunction& lens, const TPixelMask* mask,
                            bool measureCovered) {
    return EstimateCanopy(zones, CountZones(grid, bwImage, zones, lens, mask, measureCovered));
}

} // namespace zv
