// SPDX-License-Identifier: MIT
#include "RatioReporter.h"

#include <cstdio>

namespace zv::bench {

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
}

void TRatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const TRatioGoal& goal : Goals) {
        if (!Times.count(goal.Measured) || !Times.count(goal.Baseline))
            continue;
        const double ratio = Times[goal.Measured] / Times[goal.Baseline];
        std::printf("%s / %s = %.3f (limit %g): %s\n", goal.Measured.c_str(), goal.Baseline.c_str(),
                    ratio, goal.Limit, ratio <= goal.Limit ? "ok" : "OVER");
    }
}

} // namespace zv::bench
