// SPDX-License-Identifier: MIT
#include "canopy/ZoneCounter.h"

#include "image/BWImage.h"
#include "platform/Bitmap.h"
#include "web/CircleSpans.h"
#include "web/PixelMask.h"
#include "web/ZoneClassifier.h"
#include "web/uGrid.h"

#include <cmath>

namespace zv {

namespace {

// The zones' exact formulas: the lens function's zenith of the web's
// distance, the web's azimuth.
class TZoneShape final : public TZoneClassifier::TShape {
public:
    // Keeps references only, so grid, zones and lens must outlive the shape. The zone set must
    // have at least one ring, because the last one is read here.
    TZoneShape(const TGrid& grid, const TZoneSet& zones, const TLensFunction& lens)
        : Grid(grid), Zones(zones), Lens(lens), Limit(zones.Rings.back().To) {}

    // Here n is the squared distance from the centre in pixels, hence the root before the lens
    // function.
    double ZenithOfN(int64_t n) const override {
        return Lens.ZenithOfDistance(Grid, std::sqrt(double(n)), Limit);
    }
    int RingOfZenith(double zenith) const override { return RingOf(Zones, zenith); }
    // The ring argument is ignored because every ring is cut into the same number of segments.
    int32_t ExactSector(int, int64_t dx, int64_t dy) const override {
        return SegmentOf(Grid.AzimuthOfOffset(double(dx), double(dy)), Zones.Segments);
    }
    // Numbers zones ring by ring: with 8 segments, segment 3 of ring 2 is zone 2 * 8 + 3 = 19. A
    // pixel in no ring gives -1 before its azimuth is computed. The counts and firstZones in Count
    // use the same numbering.
    int32_t ExactZone(int64_t dx, int64_t dy) const override {
        const double d = TGrid::DistanceOfOffset(double(dx), double(dy));
        const int ring = RingOf(Zones, Lens.ZenithOfDistance(Grid, d, Limit));
        return ring < 0
                   ? -1
                   : ring * Zones.Segments +
                         SegmentOf(Grid.AzimuthOfOffset(double(dx), double(dy)), Zones.Segments);
    }

private:
    const TGrid& Grid;
    const TZoneSet& Zones;
    const TLensFunction& Lens;
    // The outer end of the last ring in degrees. A lens polynomial answers infinity beyond it; the
    // web's own projection does not use it.
    double Limit;
};

// Sizes and zeroes one counter per zone. Unknown is not set up here; Count does that only when
// unknown pixels are asked for.
TZoneCounts EmptyCounts(const TZoneSet& zones) {
    TZoneCounts counts;
    counts.Rings = int(zones.Rings.size());
    counts.Segments = zones.Segments;
    counts.Pixels.assign(size_t(counts.Rings) * size_t(counts.Segments), 0);
    counts.Sky.assign(counts.Pixels.size(), 0);
    return counts;
}

template <class TImage>
TZoneCounts Count(const TGrid& grid, const TImage& bwImage, const TZoneSet& zones,
                  const TLensFunction& lens, bool direct, const TPixelMask* mask,
                  bool countUnknown) {
    const int pixelWidth = int(PixelWidthOf(bwImage));
    // Both checks come before the shape is used: ZenithOfDistance inverts a lens polynomial by
    // bisection, which needs it to increase up to the last ring's end.
    CheckZoneSet(zones);
    lens.CheckIncreasing(zones.Rings.back().To);
    TZoneCounts counts = EmptyCounts(zones);
    const TZoneShape shape(grid, zones, lens);
    // Evaluates the exact formulas for every pixel, without the classifier. This branch reads
    // neither mask nor countUnknown.
    if (direct) {
        ForEachSpan(grid.GetGridLoc(), bwImage, TCircleSpans::OnImage,
                    [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                        // The sky pointer moves in the loop header, so it stays in step with dx
                        // when a pixel outside the rings is skipped.
                        for (int64_t dx = dxFirst; dx <= dxLast; ++dx, sky += pixelWidth) {
                            const int32_t zone = shape.ExactZone(dx, dy);
                            if (zone < 0)
                                continue;
                            ++counts.Pixels[size_t(zone)];
                            counts.Sky[size_t(zone)] += *sky != 0;
                        }
                    });
        return counts;
    }
    // Every ring bound where the ring can change; the first ring's inner
    // bound is closed.
    std::vector<TZoneClassifier::TRingBound> bounds;
    // Rings 0 to 15 and 15 to 30 give the bounds 0 (closed), 15, 15 and 30; a bound shared by two
    // rings is listed twice.
    for (size_t k = 0; k < zones.Rings.size(); ++k) {
        bounds.push_back({zones.Rings[k].From, k == 0});
        bounds.push_back({zones.Rings[k].To, false});
    }
    const std::vector<int32_t> sectors(zones.Rings.size(), zones.Segments);
    std::vector<int32_t> firstZones(zones.Rings.size());
    // Must match the numbering of ExactZone: with 8 segments the rings start at zones 0, 8 and 16.
    for (size_t k = 0; k < zones.Rings.size(); ++k)
        firstZones[k] = int32_t(k) * zones.Segments;
    const TZoneClassifier classifier(shape, grid.GetGridLoc(), bounds, sectors, firstZones,
                                     int32_t(counts.Pixels.size()));
    const TGridLoc loc = grid.GetGridLoc();
    if (!countUnknown) {
        ForEachSpan(loc, bwImage, TCircleSpans::OnImage,
                    [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                        // The mask is addressed by image position and the runs by offsets from the
                        // centre, so both centre coordinates go along. Masked pixels enter neither
                        // Pixels nor Sky.
                        ForEachUnmaskedRun(
                            mask, loc.CenterX, loc.CenterY + dy, dxFirst, dxLast, sky,
                            [&](int64_t first, int64_t last, const uint8_t* run) {
                                classifier.CountSpan(dy, first, last, run, counts.Sky.data(),
                                                     counts.Pixels.data(), pixelWidth);
                            },
                            pixelWidth);
                    });
        return counts;
    }
    // The same, and the masked pixels between the runs and the pixels off
    // the image as unknown (no sky bytes, so no sky count).
    counts.Unknown.assign(counts.Pixels.size(), 0);
    // Taken after the assign, which may move the storage. It stands in for the pixel counters in
    // the calls below, so those spans add to Unknown and not to Pixels.
    int64_t* const unknown = counts.Unknown.data();
    ForEachSpan(loc, bwImage, TCircleSpans::All,
                [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* sky) {
                    if (!sky) {
                        classifier.CountSpan(dy, dxFirst, dxLast, nullptr, nullptr, unknown);
                        return;
                    }
                    // For a span -5..5 with unmasked runs -3..0 and 2..4, the gaps -5..-4 and 1..1
                    // and the tail 5..5 add 4 unknown pixels, and the runs add the other 7. This
                    // relies on the runs coming in ascending order.
                    int64_t next = dxFirst; // the first offset not yet counted
                    ForEachUnmaskedRun(
                        mask, loc.CenterX, loc.CenterY + dy, dxFirst, dxLast, sky,
                        [&](int64_t first, int64_t last, const uint8_t* run) {
                            if (first > next)
                                classifier.CountSpan(dy, next, first - 1, nullptr, nullptr,
                                                     unknown);
                            classifier.CountSpan(dy, first, last, run, counts.Sky.data(),
                                                 counts.Pixels.data(), pixelWidth);
                            next = last + 1;
                        },
                        pixelWidth);
                    // The masked tail after the last run. With no run at all, next is still
                    // dxFirst and the whole span counts as unknown.
                    if (next <= dxLast)
                        classifier.CountSpan(dy, next, dxLast, nullptr, nullptr, unknown);
                });
    return counts;
}

} // namespace

TZoneCounts CountZones(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                       const TLensFunction& lens, const TPixelMask* mask, bool countUnknown) {
    return Count(grid, bwImage, zones, lens, false, mask, countUnknown);
}

TZoneCounts CountZones(const TGrid& grid, const TBWImage& bwImage, const TZoneSet& zones,
                       const TLensFunction& lens, const TPixelMask* mask, bool countUnknown) {
    return Count(grid, bwImage, zones, lens, false, mask, countUnknown);
}

// Takes no mask and leaves Unknown unfilled, so it corresponds to CountZones with a null mask and
// countUnknown false.
TZoneCounts CountZonesDirect(const TGrid& grid, const TBitmap& bwImage, const TZoneSet& zones,
                             const TLensFunction& lens) {
    return Count(grid, bwImage, zones, lens, true, nullptr, false);
}

} // namespace zv
