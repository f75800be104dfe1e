// SPDX-License-Identifier: MIT
#include "canopy/ZoneCounter.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zv {
namespace {

// Checks the fast zone counts against two slower references over one table of webs.
// CountZonesDirect serves as reference for every row, and a plain loop over the grid's own zenith
// and azimuth for the rows with the web's projection. Both use the same repeatable noise image, so
// sky counts are compared as well as pixel counts. The closing tests fix which ring or segment a
// value exactly on a bound belongs to, and which ring sets are refused.
struct TWebCase {
    std::string Name;
    TGridLoc Loc;
    int LensType;
    TZoneSet Zones;
    TLensFunction Lens;
};

void PrintTo(const TWebCase& c, std::ostream* os) {
    *os << c.Name;
}

TZoneSet Rings(double start, double end, int n, int segments) {
    return EqualRings(start, end, n, segments);
}

// A black/white image with sky in a scattered pattern.
void FillPattern(TBitmap& image) {
    // A fixed seed gives the same image on each run, so a failing case can be repeated.
    uint32_t noise = 99;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so about three pixels in eight become sky.
            const uint8_t v = (noise >> 29) < 3 ? 255 : 0;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
        }
    }
}

// Stands before kWebs because the table copies it, and objects at namespace scope are initialised
// in order of definition.
const TLensFunction kWeb;

// North values put segment bounds on the axes and diagonals, where the
// web's azimuth and a plain arc tangent differ.
const std::vector<TWebCase> kWebs = {
    {"north 180, 8 segments", {150, 120, 110, 180.0}, 0, Rings(0, 70, 7, 8), kWeb},
    {"north 0, 4 segments", {150, 120, 110, 0.0}, 0, Rings(0, 90, 9, 4), kWeb},
    {"north 45, equisolid", {150, 120, 110, 45.0}, 1, Rings(0, 70, 7, 8), kWeb},
    {"north 90, orthogonal, 36", {150, 120, 110, 90.0}, 2, Rings(10, 80, 5, 36), kWeb},
    {"north 22.5, one segment", {150, 120, 110, 22.5}, 0, Rings(0, 90, 3, 1), kWeb},
    {"LAI-2000 off the image", {20, 30, 140, 180.0}, 0, Lai2000Rings(8), kWeb},
    {"FC-E8", {150, 120, 110, 180.0}, 0, Rings(0, 75, 5, 8), TLensFunction::Named("FC-E8")},
    {"Sigma-8 north -33.3",
     {150, 120, 110, -33.3},
     0,
     Rings(0, 90, 6, 8),
     TLensFunction::Named("Sigma-8")},
    {"radius 0", {150, 120, 0, 0.0}, 0, Rings(0, 70, 7, 8), kWeb},
    {"radius 1", {0, 0, 1, 0.0}, 0, Rings(0, 90, 2, 4), kWeb},
};

std::vector<TWebCase> WebProjectionWebs() {
    std::vector<TWebCase> cases;
    // The grid is never told of a polynomial lens, so its own directions can serve as reference
    // only for the web's projection.
    for (const TWebCase& c : kWebs)
        if (c.Lens.IsWebProjection())
            cases.push_back(c);
    return cases;
}

class ZoneCountCases : public testing::TestWithParam<TWebCase> {
protected:
    TGrid Grid() const {
        TGrid grid;
        grid.SetGridLoc(GetParam().Loc);
        grid.SetLensType(GetParam().LensType);
        return grid;
    }
};

TEST_P(ZoneCountCases, FastCountsEqualTheExactDirectionOfEveryPixel) {
    const TWebCase& c = GetParam();
    // Circles of radius 110 around (150, 120) fit inside this image; the web at (20, 30) with
    // radius 140 runs off its left and top edges.
    TBitmap image(300, 240);
    FillPattern(image);
    const TGrid grid = Grid();
    const TZoneCounts fast = CountZones(grid, image, c.Zones, c.Lens);
    const TZoneCounts direct = CountZonesDirect(grid, image, c.Zones, c.Lens);
    EXPECT_EQ(fast.Pixels, direct.Pixels);
    EXPECT_EQ(fast.Sky, direct.Sky);
}

// For the web's projection a pixel's zone comes from the very numbers the
// openness sampling uses: AzimuthAt and ZenithAt.
class WebProjectionCases : public ZoneCountCases {};

TEST_P(WebProjectionCases, ZonesFollowTheWebsOwnDirections) {
    const TWebCase& c = GetParam();
    TBitmap image(300, 240);
    FillPattern(image);
    const TGrid grid = Grid();
    // Called only to get vectors of the right size; the counts are cleared before the reference
    // loop fills them.
    TZoneCounts expected = CountZones(grid, image, c.Zones, c.Lens);
    std::fill(expected.Pixels.begin(), expected.Pixels.end(), 0);
    std::fill(expected.Sky.begin(), expected.Sky.end(), 0);
    const TGridLoc loc = c.Loc;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const int64_t dx = x - loc.CenterX;
            const int64_t dy = y - loc.CenterY;
            // A pixel exactly on the rim still counts, and with radius 0 the centre pixel alone
            // remains.
            if (dx * dx + dy * dy > int64_t(loc.Radius) * loc.Radius)
                continue;
            // A zenith outside the rings gives -1, as below 10 degrees in the web whose rings
            // start there; used as an index it would fall before the first zone.
            const int ring = RingOf(c.Zones, grid.ZenithAt(x, y));
            if (ring < 0)
                continue;
            // Zones are stored ring by ring: ring 2, segment 3 of 8 is zone 19.
            const size_t zone =
                size_t(ring * c.Zones.Segments + SegmentOf(grid.AzimuthAt(x, y), c.Zones.Segments));
            ++expected.Pixels[zone];
            // The three bytes of a pixel are equal, so the first one decides.
            expected.Sky[zone] += image.ScanLine(y)[x * 3] != 0;
        }
    const TZoneCounts counts = CountZones(grid, image, c.Zones, c.Lens);
    EXPECT_EQ(counts.Pixels, expected.Pixels);
    EXPECT_EQ(counts.Sky, expected.Sky);
}

INSTANTIATE_TEST_SUITE_P(Webs, ZoneCountCases, testing::ValuesIn(kWebs));
INSTANTIATE_TEST_SUITE_P(Webs, WebProjectionCases, testing::ValuesIn(WebProjectionWebs()));

TEST(ZoneSet, RingAndSegmentBoundsAreRightClosed) {
    const TZoneSet zones = EqualRings(0, 70, 7, 8);
    EXPECT_EQ(RingOf(zones, 0.0), 0);
    EXPECT_EQ(RingOf(zones, 10.0), 0);
    // The next double above 10 already belongs to the second ring.
    EXPECT_EQ(RingOf(zones, std::nextafter(10.0, 11.0)), 1);
    EXPECT_EQ(RingOf(zones, 70.0), 6);
    EXPECT_EQ(RingOf(zones, std::nextafter(70.0, 71.0)), -1);
    const TZoneSet lai = Lai2000Rings(8);
    // These rings leave gaps: 14 and 16 lie in none, while 16.5 is in the second.
    EXPECT_EQ(RingOf(lai, 14.0), -1);
    EXPECT_EQ(RingOf(lai, 16.0), -1);
    EXPECT_EQ(RingOf(lai, 16.5), 1);
    // The start of the first ring is the exception to the open lower bound and belongs to it.
    EXPECT_EQ(RingOf(EqualRings(5, 70, 5, 8), 5.0), 0);
    EXPECT_EQ(SegmentOf(0.0, 8), 0);
    EXPECT_EQ(SegmentOf(45.0, 8), 0);
    EXPECT_EQ(SegmentOf(std::nextafter(45.0, 46.0), 8), 1);
    // Eight segments are 45 degrees wide, so 360 / 45 = 8 would be one past the last index; the
    // closed upper bound keeps 360 in segment 7.
    EXPECT_EQ(SegmentOf(360.0, 8), 7);
    EXPECT_EQ(SegmentOf(359.9, 1), 0);
}

TEST(ZoneSet, BadSetsAreRefused) {
    // In turn: an end before the start, an end past 90 degrees, no rings and no segments.
    EXPECT_THROW(EqualRings(10, 5, 3, 8), std::runtime_error);
    EXPECT_THROW(EqualRings(0, 95, 3, 8), std::runtime_error);
    EXPECT_THROW(EqualRings(0, 70, 0, 8), std::runtime_error);
    EXPECT_THROW(EqualRings(0, 70, 7, 0), std::runtime_error);
}

} // namespace
} // namespace zv
