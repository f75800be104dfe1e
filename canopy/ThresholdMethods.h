// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// Automatic thresholds on a histogram: bins[v] pixels with value v. A
// threshold k means sky where the value is above k. Each method works on the
// bins from the lowest to the highest non-empty one and throws ECanopyError
// with a message a user can act on when it finds no threshold (no pixel, a
// single non-empty bin, or the method's own failure).
enum class TThresholdMethod { Otsu, IsoData, Minimum };

// "otsu", "isodata", "minimum" (any letter case).
std::optional<TThresholdMethod> ParseThresholdMethod(const std::string& name);
std::string ThresholdMethodName(TThresholdMethod method); // "Otsu", "IsoData", "Minimum"

// The k from lowest to one below the highest bin that maximises the
// between-class variance; equal maxima (compared exactly, in integers) give
// the lowest k.
int OtsuThreshold(const std::vector<int64_t>& bins);
// Ridler and Calvard's intermeans rule: the first g from the lowest bin + 1
// up that equals the rounded-half-up mean of the exact class means below
// and above it (g itself in neither).
int IsoDataThreshold(const std::vector<int64_t>& bins);
// Three-point smoothing until exactly two strict interior maxima remain (at
// most 10 000 passes); k is the first interior bin lower than its left
// neighbour and not higher than its right one.
int MinimumThreshold(const std::vector<int64_t>& bins);

int FindThreshold(TThresholdMethod method, const std::vector<int64_t>& bins);

// The same for a histogram of levelsPerStep bins per step of an 8-bit
// source's scale (257 on a 16-bit source's). The smoothing of Minimum,
// which a bin per 16-bit level never brings down to two peaks, then runs on
// the histogram summed to 8-bit steps, and k is the last level of the step
// it finds: a 16-bit copy of an 8-bit photograph (every value times 257)
// gets the 8-bit photograph's classification. Otsu and IsoData keep every bin.
int FindThresholdOnScale(TThresholdMethod method, const std::vector<int64_t>& bins,
                         int levelsPerStep);

} // namespace zv
