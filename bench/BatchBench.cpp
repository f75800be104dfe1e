// SPDX-License-Identifier: MIT
// zenvale2-batch's analysis against the floor of its job, each ratio
// measured in the same run:
// - BM_BareDecode: a loop of bare full-size libjpeg-turbo decodes of twenty
//   6000 x 4000 JPEGs, each file read from the disk first;
// - BM_BatchOneJob/R: a whole batch run over the same files with one worker,
//   one sun day and the cell openness files, at reduction R (50 and 100),
//   with the median ratio to bare decode loops run in turn with it (the goal
//   is at most 1.3);
// - BM_BatchScaling/R: one hundred 3000 x 2000 JPEGs with one worker and with
//   one worker per processor, and the speed-up per processor.
#include "BareJpegDecode.h"
#include "SyntheticPhotos.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

constexpr int kLargeCount = 20;
constexpr int kScalingCount = 100;

const zv::bench::TPhotoFolder& LargePhotos() {
    static const zv::bench::TPhotoFolder photos(kLargeCount, 6000, 4000);
    return photos;
}

const zv::bench::TPhotoFolder& ScalingPhotos() {
    static const zv::bench::TPhotoFolder photos(kScalingCount, 3000, 2000);
    return photos;
}

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Seconds of one whole batch run, results written to a fresh folder.
double RunBatch(benchmark::State& state, const std::string& folder, int reduction, int jobs) {
    zv::FormatSettings();
    const std::string zvl = folder + "-zvl";
    const zv::batch::TBatchOptions options = zv::batch::ParseBatchOptions(
        {folder, "--sun", "35.5", "9", "20", "--zvl", zvl, "--reduction", std::to_string(reduction),
         "--jobs", std::to_string(jobs)});
    std::ostringstream out, err;
    const auto start = TClock::now();
    const int status = zv::batch::RunBatch(options, out, err, false);
    const double seconds = Seconds(start);
    std::filesystem::remove_all(zvl);
    if (status != zv::batch::kExitOk)
        state.SkipWithError(err.str().c_str());
    return seconds;
}

// Seconds of one loop of bare decodes over every photograph of folder, each
// file read from the disk first.
double BareDecodeLoop(const std::string& folder, std::vector<uint8_t>& pixels) {
    const auto start = TClock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary | std::ios::ate);
        std::vector<uint8_t> jpeg(size_t(file.tellg()));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(jpeg.data()), std::streamsize(jpeg.size()));
        zv::bench::BareJpegDecode(jpeg, pixels);
    }
    return Seconds(start);
}

void BM_BareDecode(benchmark::State& state) {
    std::vector<uint8_t> pixels;
    const std::string& folder = LargePhotos().Path(); // made before the clock runs
    double seconds = 0;
    for (auto _ : state)
        seconds += BareDecodeLoop(folder, pixels);
    state.counters["photos_per_s"] = kLargeCount * double(state.iterations()) / seconds;
}

// Each iteration runs the bare decodes and then the batch, untimed and timed,
// and the ratio is the median of the pairs' ratios, so that the machine's
// drift during the run moves both sides of each pair alike.
void BM_BatchOneJob(benchmark::State& state) {
    const int reduction = int(state.range(0));
    const std::string& folder = LargePhotos().Path();
    std::vector<uint8_t> pixels;
    std::vector<double> ratios;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double bare = BareDecodeLoop(folder, pixels);
        state.ResumeTiming();
        const double batch = RunBatch(state, folder, reduction, 1);
        seconds += batch;
        ratios.push_back(batch / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    state.counters["photos_per_s"] = kLargeCount * double(n) / seconds;
    state.counters["ratio_to_bare_decode"] =
        n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

void BM_BatchScaling(benchmark::State& state) {
    const int reduction = int(state.range(0));
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    const std::string& folder = ScalingPhotos().Path();
    double one = 0, all = 0;
    for (auto _ : state) {
        one += RunBatch(state, folder, reduction, 1);
        all += RunBatch(state, folder, reduction, processors);
    }
    const double speedup = one / all;
    state.counters["jobs"] = processors;
    state.counters["photos_per_s_1_job"] = kScalingCount * double(state.iterations()) / one;
    state.counters["speedup_vs_1_job"] = speedup;
    state.counters["speedup_per_processor"] = speedup / processors;
}

} // namespace

BENCHMARK(BM_BareDecode)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_BatchOneJob)
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kSecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_BatchScaling)
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
