// SPDX-License-Identifier: MIT
#include "RatioReporter.h"

#include <cstdio>

namespace zv::bench {

// Passes each batch of results to the console reporter and stores the times by name; at the end it
// divides each goal's two times. One stored median is enough for medians to replace the single
// times throughout.
void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        // With repetitions, the median of each is the figure that a busy
        // moment in one repetition cannot move.
        else if (run.aggregate_name == "median")
            Medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
}

void TRatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const bool medians = !Medians.empty();
    const std::map<std::string, double>& times = medians ? Medians : Times;
    for (const TRatioGoal& goal : Goals) {
        // A benchmark left out by a filter has no time, so its goal is skipped silently and at()
        // below cannot throw. Times are in each benchmark's own unit, so both must share one.
        if (!times.count(goal.Measured) || !times.count(goal.Baseline))
            continue;
        const double ratio = times.at(goal.Measured) / times.at(goal.Baseline);
        std::printf("%s / %s = %.3f%s (limit %g): %s\n", goal.Measured.c_str(),
                    goal.Baseline.c_str(), ratio, medians ? " of the medians" : "", goal.Limit,
                    ratio <= goal.Limit ? "ok" : "OVER");
    }
}

} // namespace zv::bench
