// SPDX-License-Identifier: MIT
// The canopy analysis of a 6000 x 4000 photograph at 100 % under a web of
// radius 1900 (zones and estimates from its black/white image; an automatic
// threshold from its colour image), each against one bare libjpeg decode of
// the same photograph measured in the same run. Goals: the analysis at most
// 0.3 x the decode; an automatic threshold's whole path after the decode
// (method and bar position from the histogram and gamma extremes gathered
// during it, and the black/white image at the threshold found) at most
// 0.2 x, the gathering itself, on the decode's second thread, at most 0.5 x.
#include "BareJpegDecode.h"
#include "RatioReporter.h"
#include "canopy/CanopyAnalysis.h"
#include "image/JpegWriter.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#ifdef _WIN32
#include <filesystem>
#include <process.h>
#else
#include <unistd.h>
#endif
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Blue sky behind leaves: bright, bluish gaps in dark green foliage whose
// density falls toward the centre, with noise.
std::vector<uint8_t> CanopyJpeg() {
    zv::TBitmap bitmap(kWidth, kHeight);
    uint32_t noise = 4242;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double r = std::hypot(x - 3000.0, y - 2000.0) / 1900.0;
            const double leaves = std::sin(x * 0.021 + std::sin(y * 0.013) * 3.0) *
                                  std::cos(y * 0.019 - std::sin(x * 0.007) * 2.0);
            const bool gap = leaves > 0.2 + 0.6 * r;
            noise = noise * 1664525u + 1013904223u;
            const int jitter = int(noise >> 28) - 8;
            row[x * 3] = uint8_t(gap ? 230 + jitter : 40 + jitter);
            row[x * 3 + 1] = uint8_t(gap ? 210 + jitter : 70 + jitter);
            row[x * 3 + 2] = uint8_t(gap ? 190 + jitter : 30 + jitter);
        }
    }
    return zv::EncodeJpeg(bitmap, 90);
}

struct TFixture {
    std::vector<uint8_t> Jpeg = CanopyJpeg();
    zv::TPhotograph Photo;
    zv::TGrid Grid;
    zv::TBW_Info Blue;

    TFixture() {
#ifdef _WIN32
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("zv_canopybench_" + std::to_string(_getpid()) + ".jpg"))
                                     .string();
        const char* name = path.c_str();
#else
        char name[] = "/tmp/zv_canopybench_XXXXXX.jpg";
        const int fd = mkstemps(name, 4);
        if (fd < 0)
            throw std::runtime_error("cannot create a scratch file in /tmp");
        close(fd);
#endif
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(Jpeg.data()), std::streamsize(Jpeg.size()));
        Photo.SetReduction(100);
        Photo.Load(name);
        std::remove(name);
        Grid.SetGridLoc({3000, 2000, 1900, 180.0});
        Blue.SetValues(0.5, 0.0, 0.0, 1.0);
        Photo.ApplyBWInfo(Blue);
        Photo.BWImageRef();
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_BareJpegDecode(benchmark::State& state) {
    zv::bench::MeasureBareJpegDecode(state, Fixture().Jpeg);
}
BENCHMARK(BM_BareJpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Zones and estimates: 7 rings of 10 degrees, 8 segments, the web's projection.
void BM_CanopyAnalysis(benchmark::State& state) {
    TFixture& f = Fixture();
    const zv::TZoneSet zones = zv::DefaultRings();
    const zv::TLensFunction lens;
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AnalyseCanopy(f.Grid, f.Photo.BWImageRef(), zones, lens));
}
BENCHMARK(BM_CanopyAnalysis)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with a calibrated lens, whose zenith is a polynomial's inverse.
void BM_CanopyAnalysisFcE8(benchmark::State& state) {
    TFixture& f = Fixture();
    const zv::TZoneSet zones = zv::EqualRings(0, 75, 5, 8);
    const zv::TLensFunction lens = zv::TLensFunction::Named("FC-E8");
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AnalyseCanopy(f.Grid, f.Photo.BWImageRef(), zones, lens));
}
BENCHMARK(BM_CanopyAnalysisFcE8)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Otsu on the blue channel after the gamma back-correction, the usual choice.
void BM_AutoThresholdBlueGamma(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::AutoThreshold(f.Grid, f.Photo.ColorImageRef(), f.Blue,
                                                   zv::TThresholdMethod::Otsu, 2.2));
}
BENCHMARK(BM_AutoThresholdBlueGamma)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Otsu with all three weights: the weighted sum of every pixel.
void BM_AutoThresholdAllWeights(benchmark::State& state) {
    TFixture& f = Fixture();
    const zv::TBW_Info all;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zv::AutoThreshold(f.Grid, f.Photo.ColorImageRef(), all, zv::TThresholdMethod::Otsu));
}
BENCHMARK(BM_AutoThresholdAllWeights)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Gathers the histogram from the colour image's rows in the chunks a decode
// hands over.
void Gather(TFixture& f, zv::TSkyHistogramRows& rows) {
    const zv::TBitmap& colour = f.Photo.ColorImageRef();
    rows.Reset(f.Grid.GetGridLoc(), f.Blue, 2.2);
    rows.Start({colour.ScanLine(0), colour.BytesPerLine(), colour.Width(), colour.Height()});
    for (int first = 0; first < colour.Height(); first += 16)
        rows.Rows(first, std::min(16, colour.Height() - first));
}

// The batch's gathering of that histogram from the rows, which its second
// thread does while the decode goes on.
void BM_AutoThresholdGathering(benchmark::State& state) {
    TFixture& f = Fixture();
    zv::TSkyHistogramRows rows;
    for (auto _ : state) {
        Gather(f, rows);
        benchmark::DoNotOptimize(&rows);
    }
}
BENCHMARK(BM_AutoThresholdGathering)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a photograph with an automatic threshold costs the batch after its
// decode: the threshold from the gathered histogram, then the black/white
// image classified at it.
void BM_AutoThresholdWholePath(benchmark::State& state) {
    TFixture& f = Fixture();
    zv::TSkyHistogramRows rows;
    Gather(f, rows);
    zv::TBW_Info params = f.Blue;
    bool odd = false;
    for (auto _ : state) {
        const zv::TAutoThresholdResult chosen =
            *rows.Choose(f.Grid, f.Photo.ColorImageRef(), zv::TThresholdMethod::Otsu);
        // A photograph's threshold differs from the last one's: the table is
        // built anew, as it is for every photograph of a batch.
        params.SetValues(chosen.Threshold() + (odd ? 0.001 : 0.0), 0.0, 0.0, 1.0);
        odd = !odd;
        f.Photo.ApplyBWInfo(params);
        benchmark::DoNotOptimize(f.Photo.BWImageRef().Bits(0));
    }
}
BENCHMARK(BM_AutoThresholdWholePath)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

constexpr const char* kDecode = "BM_BareJpegDecode/min_time:2.000";

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zv::bench::TRatioReporter reporter({
        {"BM_CanopyAnalysis/min_time:2.000", kDecode, 0.3},
        {"BM_CanopyAnalysisFcE8/min_time:2.000", kDecode, 0.3},
        {"BM_AutoThresholdBlueGamma/min_time:2.000", kDecode, 0.5},
        {"BM_AutoThresholdAllWeights/min_time:2.000", kDecode, 0.5},
        {"BM_AutoThresholdGathering/min_time:2.000", kDecode, 0.5},
        {"BM_AutoThresholdWholePath/min_time:2.000", kDecode, 0.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
