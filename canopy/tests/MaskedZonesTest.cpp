// SPDX-License-Identifier: MIT
// Masked pixels in the canopy analysis: the zones and the automatic
// threshold's histogram hold known pixels only.
#include "canopy/AutoThreshold.h"
#include "canopy/CanopyAnalysis.h"
#include "canopy/ZoneCounter.h"
#include "canopy/ZoneSet.h"
#include "web/PixelMask.h"
#include "web/uGrid.h"

#include "image/BWImage.h"
#include "image/uBW_Info.h"
#include "platform/Bitmap.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <numeric>
#include <vector>

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;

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

// The one-bit black/white image counts as the 24-bit one, sky noise under
// webs on and off the image, masked or not, unknown pixels asked for or not.
TEST(MaskedZones, OneBitImageCountsAsTheThreeByteImage) {
    const THalfSky h;
    TBitmap wide(400, 400);
    TBWImage narrow;
    narrow.SetSize(400, 400);
    uint32_t state = 99;
    std::vector<uint8_t> row(400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            state = state * 1664525u + 1013904223u;
            const uint8_t value = (state >> 29) < 5 ? 255 : 0;
            std::memset(wide.ScanLine(y) + x * 3, value, 3);
            row[size_t(x)] = value;
        }
        narrow.SetRow(y, row.data());
    }
    const TZoneSet zones = EqualRings(0, 75, 5, 8);
    for (const TGridLoc& web : {TGridLoc{200, 200, 180, 180.0}, TGridLoc{-20, 60, 180, 33.0}})
        for (const TPixelMask* mask : {static_cast<const TPixelMask*>(nullptr), &h.RightHalf})
            for (const bool unknown : {false, true}) {
                TGrid grid;
                grid.SetGridLoc(web);
                const TZoneCounts expected =
                    CountZones(grid, wide, zones, TLensFunction(), mask, unknown);
                const TZoneCounts counts =
                    CountZones(grid, narrow, zones, TLensFunction(), mask, unknown);
                EXPECT_EQ(counts.Pixels, expected.Pixels);
                EXPECT_EQ(counts.Sky, expected.Sky);
                EXPECT_EQ(counts.Unknown, expected.Unknown);
            }
}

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

// Asked for, the unknown pixels are the rest of each zone: masked ones, and
// those off the image, so that known + unknown are the zone's pixels of the
// whole circle (the same offsets wherever the centre lies).
TEST(MaskedZones, UnknownPixelsAreTheRestOfEachZone) {
    const THalfSky h;
    const TZoneSet zones = EqualRings(0, 75, 5, 8);
    const TZoneCounts whole = CountZones(h.Grid, h.Image, zones, TLensFunction(), nullptr, true);
    EXPECT_EQ(whole.Unknown, std::vector<int64_t>(whole.Pixels.size(), 0));
    EXPECT_TRUE(CountZones(h.Grid, h.Image, zones, TLensFunction()).Unknown.empty());
    struct TCase {
        TGridLoc Web;
        const TPixelMask* Mask;
    };
    for (const TCase& c :
         {TCase{{200, 200, 180, 180.0}, &h.RightHalf}, TCase{{200, 60, 180, 180.0}, nullptr},
          TCase{{-20, 60, 180, 180.0}, &h.RightHalf}}) {
        TGrid grid;
        grid.SetGridLoc(c.Web);
        const TZoneCounts part = CountZones(grid, h.Image, zones, TLensFunction(), c.Mask, true);
        for (size_t z = 0; z < whole.Pixels.size(); ++z) {
            EXPECT_EQ(part.Pixels[z] + part.Unknown[z], whole.Pixels[z])
                << c.Web.CenterX << " " << z;
            EXPECT_LE(part.Sky[z], part.Pixels[z]);
        }
    }
}

// The covered share weighs each zone's known share by its solid angle: a
// lens whose field ends at 45 degrees leaves rings 0-45 of 0-75 known, the
// masked half leaves half, a mask over everything leaves none (NA).
TEST(MaskedZones, CoveredIsTheKnownShareOfTheZonesSolidAngle) {
    const THalfSky h;
    const TZoneSet zones = EqualRings(0, 75, 5, 8);
    TPixelMask field;
    field.Reset(400, 400);
    field.MarkBeyondZenith(45.0, h.Grid);
    const TCanopyResult narrow =
        AnalyseCanopy(h.Grid, h.Image, zones, TLensFunction(), &field, true);
    ASSERT_TRUE(narrow.Covered);
    EXPECT_NEAR(*narrow.Covered, (1 - std::cos(kPi / 4)) / (1 - std::cos(75 * kPi / 180)), 1e-12);
    EXPECT_EQ(CanopyCoveredText(narrow, std::nullopt, '.'), "39.517");

    const TCanopyResult half =
        AnalyseCanopy(h.Grid, h.Image, zones, TLensFunction(), &h.RightHalf, true);
    ASSERT_TRUE(half.Covered);
    EXPECT_NEAR(*half.Covered, 0.5, 0.01);
    EXPECT_FALSE(AnalyseCanopy(h.Grid, h.Image, zones, TLensFunction(), &h.RightHalf).Covered);

    TPixelMask all;
    all.Reset(400, 400);
    all.MarkBeyondZenith(-1.0, h.Grid);
    const TCanopyResult none = AnalyseCanopy(h.Grid, h.Image, zones, TLensFunction(), &all, true);
    EXPECT_FALSE(none.Covered);
    EXPECT_EQ(CanopyCoveredText(none, std::nullopt, '.'), "NA");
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
