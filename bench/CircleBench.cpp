// SPDX-License-Identifier: MIT
// Finding the image circle of a 6000 x 4000 circular fisheye photograph,
// against one bare libjpeg decode of the same photograph measured in the same
// run: the fit should cost at most half of that decode.
#include "BareJpegDecode.h"
#include "image/ImageCircle.h"
#include "image/JpegWriter.h"
#include "platform/Bitmap.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kRadius = 1900;

// Sky and canopy inside the circle, a black surround with a little noise.
// With hiddenRim, dark canopy stands at the horizon except in narrow gaps,
// so that the rim shows in fewer than half of the directions and the fit
// for a partly hidden rim runs too.
std::unique_ptr<zv::TBitmap> MakePhotograph(bool hiddenRim) {
    auto bitmap = std::make_unique<zv::TBitmap>(kWidth, kHeight);
    uint32_t noise = 1;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double d = std::hypot(x - 3010.0, y - 1990.0);
            const bool inside = d <= kRadius;
            const double v = std::sin(x * 0.013) * std::cos(y * 0.017);
            const double degrees =
                std::atan2(y - 1990.0, x - 3010.0) * 180 / std::numbers::pi + 180;
            const bool canopy = hiddenRim && d > 0.8 * kRadius && std::fmod(degrees, 10.0) > 3;
            const int level = !inside ? int(noise >> 30) : canopy ? 10 : int(150 + 90 * v);
            row[x * 3] = uint8_t(level);
            row[x * 3 + 1] = uint8_t(level * 3 / 4);
            row[x * 3 + 2] = uint8_t(level / 2);
        }
    }
    return bitmap;
}

const zv::TBitmap& Photograph() {
    static const std::unique_ptr<zv::TBitmap> image = MakePhotograph(false);
    return *image;
}

const zv::TBitmap& HiddenRimPhotograph() {
    static const std::unique_ptr<zv::TBitmap> image = MakePhotograph(true);
    return *image;
}

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes = zv::EncodeJpeg(Photograph(), 90);
    return bytes;
}

double DecodeSeconds = 0;

template <typename F> double SecondsPerIteration(benchmark::State& state, F run) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds / double(state.iterations());
}

void BM_JpegDecode(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Jpeg();
    std::vector<uint8_t> pixels;
    DecodeSeconds = SecondsPerIteration(state, [&] {
        zv::bench::BareJpegDecode(bytes, pixels);
        benchmark::DoNotOptimize(pixels.data());
    });
}

void FindCircle(benchmark::State& state, const zv::TBitmap& image) {
    const double seconds = SecondsPerIteration(state, [&] {
        const zv::TImageCircle circle = zv::FindImageCircle(image);
        benchmark::DoNotOptimize(circle);
    });
    if (DecodeSeconds > 0)
        state.counters["ratio_to_decode"] = seconds / DecodeSeconds;
}

void BM_FindImageCircle(benchmark::State& state) {
    FindCircle(state, Photograph());
}

void BM_FindHiddenImageCircle(benchmark::State& state) {
    FindCircle(state, HiddenRimPhotograph());
}

// The decode first: the fit reports its ratio to it.
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindImageCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHiddenImageCircle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("JPEG of %d x %d: %zu bytes\n", kWidth, kHeight, Jpeg().size());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
