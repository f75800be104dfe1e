// SPDX-License-Identifier: MIT
// Masked pixels in the canopy analysis: the zones and the automatic
// threshold's histogram hold known pixels only.
#include "canopy/AutoThreshold.h"
#include "canopy/ZoneCounter.h"
#include "canopy/ZoneSet.h"
#include "web/PixelMask.h"
#include "web/uGrid.h"

#include "image/uBW_Info.h"
#include "platform/Bitmap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>

namespace zv {
namespace {

// Sky left of the centre column, canopy right of it; the web's north 180
// makes the right half azimuths 0 to 180, segments 0 to 3 of 8.
struct THalfSky {
    TBitmap Image{400, 400};
    TGrid Grid;
    TPixelMask RightHalf;
    THalfSky() {
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                std::memset(Image.ScanLine(y) + x * 3, x < 200 ? 255 : 0, 3);
        Grid.SetGridLoc({200, 200, 180, 180.0});
        RightHalf.Reset(400, 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 200; x < 400; ++x)
                RightHalf.Mark(x, y);
    }
};

TEST(MaskedZones, MaskedZonesAreEmptyAndTheOthersAsBefore) {
    const THalfSky h;
    const TZoneSet zones = EqualRings(0, 75, 5, 8);
    const TZoneCounts whole = CountZones(h.Grid, h.Image, zones, TLensFunction());
    const TZoneCounts masked = CountZones(h.Grid, h.Image, zones, TLensFunction(), &h.RightHalf);
    for (int ring = 0; ring < 5; ++ring)
        for (int segment = 0; segment < 8; ++segment) {
            const size_t z = size_t(ring * 8 + segment);
            if (segment < 4) {
                EXPECT_EQ(masked.Pixels[z], 0) << z;
            } else {
                EXPECT_EQ(masked.Pixels[z], whole.Pixels[z]) << z;
                EXPECT_EQ(masked.Sky[z], masked.Pixels[z]) << z;
            }
        }
}

TEST(MaskedZones, TheHistogramHoldsOnlyKnownPixels) {
    const THalfSky h;
    TBW_Info weights;
    const std::vector<int64_t> whole = SkyHistogram(h.Grid, h.Image, weights);
    const std::vector<int64_t> known = SkyHistogram(h.Grid, h.Image, weights, &h.RightHalf);
    // Only the dark half went: the bright bin stays, the dark one empties.
    EXPECT_EQ(known.back(), whole.back());
    EXPECT_EQ(known.front(), 0);
    EXPECT_GT(whole.front(), 0);
    EXPECT_EQ(std::accumulate(known.begin(), known.end(), int64_t(0)), whole.back());
}

} // namespace
} // namespace zv
