// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/ZoneCounter.h"
#include "canopy/ZoneSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// A figure that may be missing (written "NA"): no pixel, or 0/0.
using TMaybe = std::optional<double>;

// Gap fraction written in place of 0, once per zone, so that -ln stays finite
// (-ln 0.00004530 = 10.0).
inline constexpr double kSaturatedGapFraction = 0.00004530;

// One ring of the per-ring table.
struct TRingResult {
    TZoneRing Ring;
    int64_t Pixels = 0;
    int64_t SkyPixels = 0;
    // Sky pixels / pixels of each segment, as counted (missing: no pixel).
    std::vector<TMaybe> SegmentGapFractions;
    // The mean of the segments' gap fractions after the saturation value;
    // missing when a segment has no pixel (the ring is then left out).
    TMaybe GapFraction;
    // LAI-2000 sets only: ln(mean GF) / mean(ln GF), missing for an all-sky ring.
    TMaybe ApparentClumping;
    bool Used() const { return GapFraction.has_value(); }
};

// The canopy figures of one photograph, unrounded. Weights w_k = sin z_k /
// sum of sin z_j over the rings used, z_k the ring centres.
struct TCanopyEstimates {
    TMaybe Le;   // effective leaf area index (Miller)
    TMaybe L;    // clumping-corrected, log-averaged over segments (Lang and Xiang)
    TMaybe LX;   // clumping index Le / L
    TMaybe LXG1; // clumping after Chianucci et al. 2019, first weights
    TMaybe LXG2; // second weights
    TMaybe Difn; // diffuse non-interceptance, percent
    TMaybe X;    // ellipsoidal leaf angle parameter
    TMaybe Mta;  // mean tilt angle, degrees
    // LAI-2000 sets only: the instrument's LAI and DIFN (percent).
    TMaybe Lai2000;
    TMaybe Difn2000;
};

struct TCanopyResult {
    bool Lai2000 = false; // from a LAI-2000 zone set: its figures and clumping apply
    std::vector<TRingResult> Rings;
    TCanopyEstimates Estimates;
    // When the counts hold the unknown pixels: the share (0..1) of the zones'
    // solid angle that the gap fractions rest on, each zone's solid angle
    // times the share of its pixels that are known (on the image, not
    // masked); missing when no zone has a known pixel, or when not counted.
    TMaybe Covered;
    // One line per ring left out, naming it.
    std::vector<std::string> Warnings;
};

// The per-ring table and the estimates from the zone counts.
TCanopyResult EstimateCanopy(const TZoneSet& zones, const TZoneCounts& counts);

// The ellipsoidal x from the ring centres (degrees) and gap fractions, by
// bisection on [0.1, 10] from x = 1 to a bracket narrower than 0.01.
double EllipsoidalX(const std::vector<double>& zeniths, const std::vector<double>& gapFractions);

} // namespace zv
