// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zv::bench {

// One goal: the measured benchmark's time over its baseline's, at most Limit.
struct TRatioGoal {
    std::string Measured;
    std::string Baseline;
    double Limit;
};

// Prints the results and then each goal's ratio, both measured in this run:
// of the medians when the benchmarks ran with repetitions.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit TRatioReporter(std::vector<TRatioGoal> goals) : Goals(std::move(goals)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<TRatioGoal> Goals;
    std::map<std::string, double> Times;
    std::map<std::string, double> Medians; // by run name, without "_median"
};

} // namespace zv::bench
