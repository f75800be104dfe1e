// Photographs per second of zenvale2-batch's analysis with one worker and
// with one worker per processor, on one hundred 3000 x 2000 JPEGs, and the
// scaling ratio between the two measured in the same run.
#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kPhotographs = 100;
constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

// Sky with dark rings and stripes of canopy, shifted per photograph so that
// no two files are alike.
void Paint(zv::TBitmap& bitmap, int seed) {
    const int cx = kWidth / 2 + 37 * seed % 200, cy = kHeight / 2 + 53 * seed % 150;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const int64_t dy = y - cy;
        for (int x = 0; x < kWidth; ++x) {
            const int64_t dx = x - cx;
            const bool canopy = (dx * dx + dy * dy) / 9000 % 7 == seed % 7 || (x + 2 * y) % 97 < 20;
            row[3 * x + 0] = canopy ? 30 : 245;
            row[3 * x + 1] = canopy ? 70 : 230;
            row[3 * x + 2] = canopy ? 25 : 210;
        }
    }
}

class TBatchPhotos {
public:
    TBatchPhotos() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zv-batch-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Folder = pattern;
        zv::TBitmap bitmap(kWidth, kHeight);
        for (int i = 0; i < kPhotographs; ++i) {
            Paint(bitmap, i);
            zv::SaveJpeg(bitmap, Folder + "/photo" + std::to_string(1000 + i) + ".jpg", 90);
        }
    }
    ~TBatchPhotos() { std::filesystem::remove_all(Folder); }
    std::string Folder;
};

const TBatchPhotos& Photos() {
    static const TBatchPhotos photos;
    return photos;
}

double SecondsWithOneJob = 0;

double RunAll(benchmark::State& state, int jobs) {
    zv::FormatSettings();
    const zv::batch::TBatchOptions options = zv::batch::ParseBatchOptions(
        {Photos().Folder, "--sun", "35.5", "9", "20", "--jobs", std::to_string(jobs)});
    double seconds = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status = zv::batch::RunBatch(options, out, err, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != zv::batch::kExitOk)
            state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str());
    }
    seconds /= double(state.iterations());
    state.counters["photos_per_s"] = kPhotographs / seconds;
    state.counters["jobs"] = jobs;
    return seconds;
}

void BM_BatchOneJob(benchmark::State& state) {
    SecondsWithOneJob = RunAll(state, 1);
}

void BM_BatchAllProcessors(benchmark::State& state) {
    const int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    const double seconds = RunAll(state, jobs);
    if (SecondsWithOneJob > 0) {
        const double speedup = SecondsWithOneJob / seconds;
        state.counters["speedup_vs_1_job"] = speedup;
        state.counters["speedup_per_processor"] = speedup / jobs;
    }
}

} // namespace

// One-job first: the all-processor run reports its ratio to it.
BENCHMARK(BM_BatchOneJob)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchAllProcessors)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

BENCHMARK_MAIN();
