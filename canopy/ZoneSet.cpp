// SPDX-License-Identifier: MIT
#include "canopy/ZoneSet.h"

#include "canopy/CanopyError.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zv {

namespace {

// Builds and checks sets of zenith rings split into azimuth segments, and finds the ring or
// segment that holds a direction. EqualRings and Lai2000Rings fill a set and pass it through
// CheckZoneSet before returning it, so their sets have the ascending order that RingOf's binary
// search relies on. A set filled in elsewhere needs CheckZoneSet before its first lookup.
// SegmentOf settles its answer with SegmentBound itself, so a bound taken from there agrees with
// the segment chosen.
std::string Degrees(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace

TZoneSet EqualRings(double start, double end, int n, int segments) {
    // Written as a negation so that a NaN bound is refused too.
    if (!(start >= 0.0 && start < end && end <= 90.0))
        throw ECanopyError("rings from " + Degrees(start) + " to " + Degrees(end) +
                           " degrees: they must lie within 0..90 and end after they start");
    if (n < 1 || n > kMaxRings)
        throw ECanopyError("number of rings " + std::to_string(n) + " is not within 1.." +
                           std::to_string(kMaxRings));
    TZoneSet zones;
    zones.Segments = segments;
    for (int i = 0; i < n; ++i) {
        TZoneRing ring;
        // A ring's To uses the same formula with i + 1, so it equals the next ring's From bit for
        // bit and CheckZoneSet sees no overlap: 0 to 70 in 7 rings gives 20 to 30 for i = 2.
        ring.From = start + ((end - start) * double(i)) / double(n);
        ring.To = start + ((end - start) * double(i + 1)) / double(n);
        ring.Centre = (ring.From + ring.To) / 2.0;
        zones.Rings.push_back(ring);
    }
    CheckZoneSet(zones);
    return zones;
}

TZoneSet DefaultRings() {
    return EqualRings(0.0, 70.0, 7, 8);
}

TZoneSet Lai2000Rings(int segments) {
    TZoneSet zones;
    zones.Segments = segments;
    zones.Lai2000 = true;
    zones.Rings = {{0, 13, 7}, {16, 28, 23}, {32, 43, 38}, {47, 58, 53}, {61, 74, 68}};
    CheckZoneSet(zones);
    return zones;
}

void CheckZoneSet(const TZoneSet& zones) {
    if (zones.Segments < 1 || zones.Segments > kMaxSegments)
        throw ECanopyError("number of segments " + std::to_string(zones.Segments) +
                           " is not within 1.." + std::to_string(kMaxSegments));
    if (zones.Rings.empty())
        throw ECanopyError("the zone set has no ring");
    double last = -1.0;
    for (const TZoneRing& ring : zones.Rings) {
        if (!(ring.From >= 0.0 && ring.From < ring.To && ring.To <= 90.0 && ring.From >= last))
            throw ECanopyError("ring " + RingName(ring) +
                               ": rings must lie within 0..90 degrees, ascending, without "
                               "overlap");
        last = ring.To;
    }
}

double SegmentBound(int j, int segments) {
    return (double(j) * 360.0) / double(segments);
}

int SegmentOf(double azimuth, int segments) {
    if (!(azimuth > 0.0))
        return 0;
    // Only a first guess, which the loops correct. With 8 segments, 45 gives 1 and steps back to
    // 0, as a bound belongs to the segment before it; the clamp keeps 360 in segment 7.
    int j = int(std::clamp(azimuth * double(segments) / 360.0, 0.0, double(segments - 1)));
    while (j > 0 && azimuth <= SegmentBound(j, segments))
        --j;
    while (j < segments - 1 && azimuth > SegmentBound(j + 1, segments))
        ++j;
    return j;
}

int RingOf(const TZoneSet& zones, double zenith) {
    const std::vector<TZoneRing>& rings = zones.Rings;
    if (rings.empty() || !(zenith >= rings.front().From && zenith <= rings.back().To))
        return -1;
    // The first ring whose outer bound is not below z; z must lie above its
    // inner bound unless it is the first ring.
    const auto it = std::lower_bound(rings.begin(), rings.end(), zenith,
                                     [](const TZoneRing& r, double z) { return r.To < z; });
    const int k = int(it - rings.begin());
    if (k == 0)
        return 0;
    // A zenith in a gap finds the ring after it: 14 in the LAI-2000 set finds 16-28 and gives -1.
    return zenith > it->From ? k : -1;
}

std::string RingName(const TZoneRing& ring) {
    return Degrees(ring.From) + "-" + Degrees(ring.To);
}

} // namespace zv
