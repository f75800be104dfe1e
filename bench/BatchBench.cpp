// SPDX-License-Identifier: MIT
// zenvale2-batch's analysis against the floor of its job, each ratio
// measured in the same run, with the web on the photographs' image circle
// (centre 3000 2000, radius 1950) as users place it:
// - BM_BareDecode: a loop of bare full-size libjpeg-turbo decodes of twenty
//   6000 x 4000 JPEGs, each file read from the disk first;
// - BM_BatchOneJob/R: a whole batch run over the same files with one worker,
//   one sun day and the cell openness files, at reduction R (100 and 50),
//   with the median ratio to bare decode loops run in turn with it (at most
//   1.2); BM_BatchOneJobCanopy adds the canopy analysis with Otsu's threshold
//   after the gamma back-correction (at most 1.4); BM_BatchOneJobDefaultWeb
//   runs the default web, a small circle in a corner (at most 1.2);
// - BM_BatchScaling/R: one hundred 3000 x 2000 JPEGs with one worker and with
//   one worker per processor, and the speed-up per processor.
#include "BareJpegDecode.h"
#include "platform/Format.h"
#include "testsupport/SyntheticPhotos.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLargeCount = 20;
constexpr int kScalingCount = 100;

const zv::test::TPhotoFolder& LargePhotos() {
    static const zv::test::TPhotoFolder photos(kLargeCount, 6000, 4000);
    return photos;
}

const zv::test::TPhotoFolder& ScalingPhotos() {
    static const zv::test::TPhotoFolder photos(kScalingCount, 3000, 2000);
    return photos;
}

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// What a run analyses beyond the sun day and the openness files.
enum class TWork { Web, Canopy, DefaultWeb };

// Seconds of one whole batch run, results written to a fresh folder.
double RunBatch(benchmark::State& state, const std::string& folder, int reduction, int jobs,
                TWork work = TWork::Web, int photoWidth = 6000) {
    zv::FormatSettings();
    const std::string zvl = folder + "-zvl";
    std::vector<std::string> args = {folder, "--sun", "45", "6", "21", "--zvl", zvl};
    for (const std::string& a : {std::string("--reduction"), std::to_string(reduction),
                                 std::string("--jobs"), std::to_string(jobs)})
        args.push_back(a);
    if (work != TWork::DefaultWeb) {
        // The image circle of a photograph of 3 : 2 at this reduction.
        const int64_t scaled = int64_t(photoWidth) * reduction;
        for (const std::string& a :
             {std::string("--center"), std::to_string(scaled / 200), std::to_string(scaled / 300),
              std::string("--radius"), std::to_string(scaled * 13 / 4000)})
            args.push_back(a);
    }
    if (work == TWork::Canopy)
        for (const char* a : {"--canopy", "--rings", "0", "70", "7", "--segments", "8",
                              "--threshold", "otsu", "--gamma", "2.2", "--weights", "0", "0", "1"})
            args.push_back(a);
    const zv::batch::TBatchOptions options = zv::batch::ParseBatchOptions(args);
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

// Median ratio of each paired run to its bare decode loop, with its limit.
struct TPairedRatio {
    double Ratio = 0;
    double Limit = 0;
};
std::map<std::string, TPairedRatio>& PairedRatios() {
    static std::map<std::string, TPairedRatio> ratios;
    return ratios;
}

// Each iteration runs the bare decodes and then the batch, untimed and timed,
// and the ratio is the median of the pairs' ratios, so that the machine's
// drift during the run moves both sides of each pair alike.
void MeasureOneJob(benchmark::State& state, const std::string& name, int reduction, TWork work,
                   double limit) {
    const std::string& folder = LargePhotos().Path();
    std::vector<uint8_t> pixels;
    std::vector<double> ratios;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double bare = BareDecodeLoop(folder, pixels);
        state.ResumeTiming();
        const double batch = RunBatch(state, folder, reduction, 1, work);
        seconds += batch;
        ratios.push_back(batch / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    state.counters["photos_per_s"] = kLargeCount * double(n) / seconds;
    state.counters["ratio_to_bare_decode"] = median;
    PairedRatios()[name] = {median, limit};
}

void BM_BatchOneJob(benchmark::State& state) {
    const int reduction = int(state.range(0));
    MeasureOneJob(state, "BM_BatchOneJob/" + std::to_string(reduction), reduction, TWork::Web, 1.2);
}

void BM_BatchOneJobCanopy(benchmark::State& state) {
    MeasureOneJob(state, "BM_BatchOneJobCanopy", 100, TWork::Canopy, 1.4);
}

void BM_BatchOneJobDefaultWeb(benchmark::State& state) {
    MeasureOneJob(state, "BM_BatchOneJobDefaultWeb", 100, TWork::DefaultWeb, 1.2);
}

void BM_BatchScaling(benchmark::State& state) {
    const int reduction = int(state.range(0));
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    const std::string& folder = ScalingPhotos().Path();
    double one = 0, all = 0;
    for (auto _ : state) {
        one += RunBatch(state, folder, reduction, 1, TWork::Web, 3000);
        all += RunBatch(state, folder, reduction, processors, TWork::Web, 3000);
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
BENCHMARK(BM_BatchOneJobCanopy)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BatchOneJobDefaultWeb)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BatchScaling)
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, paired] : PairedRatios())
        std::printf("%s / bare decode loop = %.3f (limit %.2f): %s\n", name.c_str(), paired.Ratio,
                    paired.Limit, paired.Ratio <= paired.Limit ? "ok" : "OVER");
    benchmark::Shutdown();
    return 0;
}
