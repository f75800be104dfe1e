// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/AutoThreshold.h"
#include "settings/SettingsFile.h"
#include "tools/batch/CanopyOptions.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
class TRowFollower;
class TSky;
} // namespace zv

namespace zv::batch {

// What the canopy options add to one photograph's line.
struct TCanopyPhotoResult {
    std::vector<std::string> Columns;  // values, in the header's order
    std::vector<std::string> Warnings; // rings left out, a gamma not applied
    // With --gap-fractions -: the ring table's lines, without its header.
    std::vector<std::string> RingLines;
};

// Runs after the photograph's settings are applied and before its openness:
// sets the automatic threshold on the sky (so the openness uses it too),
// measures the canopy and writes its ring table. The threshold comes from
// histogramRows when it gathered this photograph's histogram. covered adds
// the share of the zones that the gap fractions rest on after the
// estimates. Throws on failure.
// alongside, when given, runs once the black/white image is final: on
// follower's thread (when given) while this one counts the canopy's zones,
// else here after them. It may read the sky and its images but not change
// them; what it throws is thrown here.
TCanopyPhotoResult AnalyseCanopyOfPhotograph(const TCanopyOptions& options,
                                             const TWindowSettings& settings,
                                             const std::string& path, TSky& sky,
                                             const TSkyHistogramRows* histogramRows = nullptr,
                                             bool covered = false, TRowFollower* follower = nullptr,
                                             const std::function<void()>& alongside = {});

// "" or the TAB-led names of the columns the options add; covered as above.
std::string CanopyHeader(const TCanopyOptions& options, bool covered = false);

} // namespace zv::batch
