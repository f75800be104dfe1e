// SPDX-License-Identifier: MIT
// Speed of reading a photograph and of building its black/white image, each
// against a baseline measured in the same run: a bare full-size libjpeg decode
// of the same file, and a plain copy of the reduced image's bytes.

#include "BareJpegDecode.h"
#include "RatioReporter.h"
#include "image/ImageCircle.h"
#include "image/JpegWriter.h"
#include "image/RimRays.h"
#include "image/SkyClassifier.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/CpuFeatures.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr size_t kImageBytes = size_t(kWidth) * kHeight * 3;

// Sky seen through branches: a blue-white gradient crossed by dark, forking
// bands of varying width, with sensor-like noise everywhere.
std::unique_ptr<zv::TBitmap> SkyThroughBranches() {
    auto bitmap = std::make_unique<zv::TBitmap>(kWidth, kHeight);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double u = x / 600.0;
            const double v = y / 600.0;
            const double branch = std::sin(u * 3.1 + std::sin(v * 2.3) * 2.0) *
                                  std::cos(v * 2.7 - std::sin(u * 1.7) * 1.5);
            const bool wood = std::fabs(branch) < 0.12 + 0.05 * std::sin(u * 9 + v * 7);
            noise = noise * 1664525u + 1013904223u;
            const int jitter = int(noise >> 28) - 8;
            const int sky = 170 + (y * 60) / kHeight;
            const int b = wood ? 35 + jitter : std::min(255, sky + 40 + jitter);
            const int g = wood ? 30 + jitter : sky + jitter;
            const int r = wood ? 25 + jitter : sky - 25 + jitter;
            row[x * 3] = uint8_t(std::clamp(b, 0, 255));
            row[x * 3 + 1] = uint8_t(std::clamp(g, 0, 255));
            row[x * 3 + 2] = uint8_t(std::clamp(r, 0, 255));
        }
    }
    return bitmap;
}

struct TFixture {
    zv::test::TScratchFolder Scratch;
    std::string Path = Scratch.File("image.jpg");
    std::vector<uint8_t> Jpeg;

    TFixture() {
        Jpeg = zv::EncodeJpeg(*SkyThroughBranches(), 90);
        zv::test::WriteFile(Path, Jpeg);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

// The baseline: libjpeg-turbo with its defaults, the compressed file already
// in memory, rows straight into one preallocated buffer.
void BM_BareJpegDecode(benchmark::State& state) {
    zv::bench::MeasureBareJpegDecode(state, Fixture().Jpeg);
}
BENCHMARK(BM_BareJpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading the file, decoding it and keeping the reduced image and its copy.
void BM_PhotographLoad(benchmark::State& state) {
    zv::TPhotograph photo;
    photo.SetReduction(int(state.range(0)));
    for (auto _ : state) {
        photo.Load(Fixture().Path);
        benchmark::DoNotOptimize(photo.ColorImageRef().ScanLine(0));
    }
}
BENCHMARK(BM_PhotographLoad)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same as the window loads: keeping the full-size rim for the circle fit.
// Its cost over the plain load is at most half a decode.
void BM_PhotographLoadKeepingRimRays(benchmark::State& state) {
    zv::TPhotograph photo;
    photo.SetKeepRimRays(true);
    photo.SetReduction(int(state.range(0)));
    for (auto _ : state) {
        photo.Load(Fixture().Path);
        benchmark::DoNotOptimize(photo.FullSizeRimRays());
    }
}
BENCHMARK(BM_PhotographLoadKeepingRimRays)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baseline for the classification: one plain copy of the reduced image.
void BM_MemcpyReducedImage(benchmark::State& state) {
    std::vector<uint8_t> from(kImageBytes, 1);
    std::vector<uint8_t> to(kImageBytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kImageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyReducedImage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One classification of the 6000 x 4000 reduced image, parameters applied
// anew every time (as an exposure bar does) so that every request builds.
void BM_BuildBWImage(benchmark::State& state) {
    zv::TPhotograph photo;
    photo.SetReduction(100);
    photo.Load(Fixture().Path);
    zv::TBW_Info params;
    params.SetValues(0.6, 0.3, 0.59, 0.11);
    for (auto _ : state) {
        photo.ApplyBWInfo(params);
        benchmark::DoNotOptimize(photo.BWImageRef().Bits(0));
    }
}
BENCHMARK(BM_BuildBWImage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same with the portable row kernel, as on a processor without AVX2.
void BM_BuildBWImagePortable(benchmark::State& state) {
    zv::Avx2KernelsAllowed() = false;
    BM_BuildBWImage(state);
    zv::Avx2KernelsAllowed() = true;
}
BENCHMARK(BM_BuildBWImagePortable)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The table of first sky red values alone, the fixed cost of every build.
void BM_SkyClassifierTable(benchmark::State& state) {
    zv::TBW_Info params;
    params.SetValues(0.6, 0.3, 0.59, 0.11);
    for (auto _ : state) {
        zv::TSkyClassifier classifier(params);
        benchmark::DoNotOptimize(&classifier);
    }
}
BENCHMARK(BM_SkyClassifierTable)->Unit(benchmark::kMillisecond);

// The same for weights whose sums are exact in integers (blue alone, as the
// canopy analysis is run), built without the search.
void BM_SkyClassifierTableBlueOnly(benchmark::State& state) {
    zv::TBW_Info params;
    params.SetValues(0.6, 0, 0, 1);
    for (auto _ : state) {
        zv::TSkyClassifier classifier(params);
        benchmark::DoNotOptimize(&classifier);
    }
}
BENCHMARK(BM_SkyClassifierTableBlueOnly)->Unit(benchmark::kMillisecond);

// What a window's decode at the default 50 % adds so that the circle fit
// can fall back to the full-size rim: taking the rays' pixels from every
// full-size row, then the fit on them (this full-frame picture fails both
// fits, the costliest way through). Against the bare decode: at most half.
void BM_RimRaysKeepAndFit(benchmark::State& state) {
    zv::TPhotograph full;
    full.Load(Fixture().Path, 100);
    const zv::TBitmap& rows = full.ColorImageRef();
    zv::TRimRays rays;
    rays.Prepare(rows.Width(), rows.Height());
    for (auto _ : state) {
        rays.Prepare(rows.Width(), rows.Height()); // the same size: no new layout
        for (int y = 0; y < rows.Height(); ++y)
            rays.TakeRow(y, rows.ScanLine(y));
        try {
            benchmark::DoNotOptimize(zv::FindImageCircle(rays));
        } catch (const zv::ENoImageCircle&) {
        }
    }
}
BENCHMARK(BM_RimRaysKeepAndFit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The layout of the rays for a picture of a new size, once per size.
void BM_RimRaysLayout(benchmark::State& state) {
    zv::TRimRays rays;
    int flip = 0;
    for (auto _ : state) {
        rays.Prepare(kWidth - (flip ^= 1), kHeight); // a new size every time
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RimRaysLayout)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zv::bench::TRatioReporter reporter({
        {"BM_PhotographLoad/100/min_time:2.000", "BM_BareJpegDecode/min_time:2.000", 1.2},
        {"BM_BuildBWImage/min_time:1.000", "BM_MemcpyReducedImage/min_time:1.000", 3.0},
        {"BM_PhotographLoadKeepingRimRays/50/min_time:2.000", "BM_PhotographLoad/50/min_time:2.000",
         1.5},
        {"BM_RimRaysKeepAndFit/min_time:1.000", "BM_BareJpegDecode/min_time:2.000", 0.5},
        {"BM_RimRaysLayout/min_time:1.000", "BM_BareJpegDecode/min_time:2.000", 0.5},
        {"BM_BuildBWImagePortable/min_time:1.000", "BM_MemcpyReducedImage/min_time:1.000", 3.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
