// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv {

// One zenith ring, degrees. It holds zeniths From < z <= To; the first ring
// of a set also holds z = From. Centre is the zenith its estimates use.
struct TZoneRing {
    double From = 0.0;
    double To = 0.0;
    double Centre = 0.0;
};

// Zenith rings, each split into Segments equal azimuth segments of the web's
// azimuth (0 south, growing clockwise on the screen): segment j holds
// azimuths s_j < a <= s_(j+1) with s_j = (j * 360) / Segments; segment 0 also
// holds 0. Rings ascend and do not overlap; gaps between them are left out.
struct TZoneSet {
    std::vector<TZoneRing> Rings;
    int Segments = 8;
    // The five rings of the LAI-2000 instrument, which add its own estimates.
    bool Lai2000 = false;
};

inline constexpr int kMaxSegments = 3600;
inline constexpr int kMaxRings = 900;

// n equal rings from start to end: bound i = start + ((end - start) * i) / n,
// centre (from + to) / 2. Throws ECanopyError unless 0 <= start < end <= 90,
// 1 <= n <= kMaxRings and 1 <= segments <= kMaxSegments.
TZoneSet EqualRings(double start, double end, int n, int segments);
// The common choice: 0 to 70 degrees in 7 rings, 8 segments.
TZoneSet DefaultRings();
// 0-13, 16-28, 32-43, 47-58, 61-74 degrees with centres 7, 23, 38, 53, 68.
TZoneSet Lai2000Rings(int segments);

// Throws ECanopyError naming the fault when the set breaks the rules above.
void CheckZoneSet(const TZoneSet& zones);

double SegmentBound(int j, int segments);
// The segment holding azimuth a (0 <= a <= 360).
int SegmentOf(double azimuth, int segments);
// The ring holding zenith z, or -1 (outside every ring, NaN).
int RingOf(const TZoneSet& zones, double zenith);

// "0-13" style name of a ring, for warnings and tables.
std::string RingName(const TZoneRing& ring);

} // namespace zv
