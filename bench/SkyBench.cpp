// SPDX-License-Identifier: MIT
// Speed of the sky model's evaluation and of the painting support, each
// against a baseline measured in the same run: a bare full-size JPEG decode
// of the same photograph (the evaluation, with the web on the image circle,
// at most 0.45 of it), and a plain copy of the working image.

#include "BareJpegDecode.h"
#include "RatioReporter.h"
#include "image/JpegWriter.h"
#include "model/uSky.h"
#include "platform/Bitmap.h"
#include "platform/Environment.h"
#include "sun/uSunInfo.h"
#include "testsupport/ScratchFolder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times the sky model's evaluation and its drawing on one synthetic photograph, which a shared
// fixture builds on first use and loads into two skies, one at full size for the evaluation and
// one at half size for painting. The benchmarks run in the order of their registration and share
// those skies, so a web moved by one stays where it was left for the next. Each fetches the
// fixture before its loop, which keeps the setup out of the timings.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A fisheye-like test photograph: a bright sky disc broken by a dark,
// irregular canopy pattern, dark outside the disc.
std::unique_ptr<zv::TBitmap> SyntheticPhotograph() {
    auto bitmap = std::make_unique<zv::TBitmap>(kWidth, kHeight);
    const int64_t cx = kWidth / 2;
    const int64_t cy = kHeight / 2;
    const int64_t r2 = int64_t(1900) * 1900;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const int64_t dx = x - cx;
            const int64_t dy = y - cy;
            // The integer divisions give every pixel of a 23 x 17 block the same h: pixel (50, 40)
            // lies in block (2, 2). The unsigned products may wrap, which is well defined.
            const uint32_t h = uint32_t(x / 23) * 2654435761u ^ uint32_t(y / 17) * 40503u;
            // Inside the disc, blocks with remainder 0, about a third of them, become dark canopy.
            const bool sky = dx * dx + dy * dy <= r2 && (h >> 13) % 3 != 0;
            // Sky gives 200 to 249 and dark 20 to 59, so v + 5 is at most 254 and v - 10 at least
            // 10: no channel wraps.
            const uint8_t v = sky ? uint8_t(200 + (x + y) % 50) : uint8_t(20 + (x ^ y) % 40);
            row[x * 3] = uint8_t(v + 5);
            row[x * 3 + 1] = v;
            row[x * 3 + 2] = uint8_t(v - 10);
        }
    }
    return bitmap;
}

// Members are initialised in the order written: Scratch must stand before Path, whose initialiser
// asks it for the file name.
struct TFixture {
    zv::test::TScratchFolder Scratch;
    std::string Path = Scratch.File("sky.jpg");
    std::vector<uint8_t> Jpeg;
    zv::TSky FullSky;    // reduction 100, web of radius 1900 centred on the image
    zv::TSky WorkingSky; // reduction 50: a 3000 x 2000 working image

    TFixture() {
        const auto photograph = SyntheticPhotograph();
        // The same bitmap at the same quality goes to memory for the bare decode and to disk for
        // the skies, so the ratio compares work on one picture.
        Jpeg = zv::EncodeJpeg(*photograph, 90);
        zv::SaveJpeg(*photograph, Path, 90);

        FullSky.SetReduction(100);
        FullSky.LoadPhotograph(Path);
        FullSky.SetGridLoc(zv::TGridLoc{kWidth / 2, kHeight / 2, 1900, 30.0});

        WorkingSky.SetReduction(50);
        WorkingSky.LoadPhotograph(Path);
        // The full-size web halved to match reduction 50: centre 6000 / 4 = 1500 and 4000 / 4 =
        // 1000, radius 1900 / 2 = 950.
        WorkingSky.SetGridLoc(zv::TGridLoc{kWidth / 4, kHeight / 4, 950, 30.0});
        WorkingSky.SetWebVisible(true);
        const int days[3][2] = {{6, 21}, {9, 20}, {12, 21}};
        for (const auto& d : days) {
            auto info = std::make_unique<zv::TSunInfo>();
            info->Month = d[0];
            info->Day = d[1];
            info->Latitude = 35.5;
            WorkingSky.AddSunTrack(std::move(info));
        }
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_JpegDecodeFullSize(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = Fixture().Jpeg;
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        zv::bench::BareJpegDecode(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_JpegDecodeFullSize)->Unit(benchmark::kMillisecond);

void BM_SkyEvaluate(benchmark::State& state) {
    zv::TSky& sky = Fixture().FullSky;
    zv::TOpennessResult result;
    sky.Evaluate(result); // builds the black/white image once
    for (auto _ : state) {
        sky.Evaluate(result);
        benchmark::DoNotOptimize(result);
    }
    // The openness of the last round, printed beside the time, shows whether a change in speed
    // came with a change in the result.
    state.counters["openness"] = result.MeanOpenness;
}
BENCHMARK(BM_SkyEvaluate)->Unit(benchmark::kMillisecond);

void BM_WorkingImageMemcpy(benchmark::State& state) {
    zv::TBitmap& image = Fixture().WorkingSky.GetColorImage();
    const size_t bytes = size_t(image.BytesPerLine()) * size_t(image.Height());
    // Reads the whole image from its first row on, so the rows must lie one after another,
    // BytesPerLine apart.
    std::vector<uint8_t> source(image.ScanLine(0), image.ScanLine(0) + bytes);
    std::vector<uint8_t> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorkingImageMemcpy)->Unit(benchmark::kMillisecond);

void BM_GetColorImage(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    for (auto _ : state)
        benchmark::DoNotOptimize(sky.GetColorImage().Image().constBits());
}
BENCHMARK(BM_GetColorImage)->Unit(benchmark::kMillisecond);

void BM_PaintWebAndSunTracks(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    for (auto _ : state) {
        zv::TBitmap& image = sky.GetColorImage();
        sky.DrawWeb(image.Canvas());
        sky.DrawSunTracks(image.Canvas());
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(BM_PaintWebAndSunTracks)->Unit(benchmark::kMillisecond);

void BM_DrawSunTracksOnly(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    // Fetched once, outside the loop: only the drawing is timed, and each round draws over the
    // tracks of the round before.
    zv::TBitmap& image = sky.GetColorImage();
    for (auto _ : state) {
        sky.DrawSunTracks(image.Canvas());
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
}
BENCHMARK(BM_DrawSunTracksOnly)->Unit(benchmark::kMicrosecond);

// While the web is dragged every paint projects the tracks afresh.
void BM_DrawSunTracksWebMoving(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    zv::TBitmap& image = sky.GetColorImage();
    int step = 1;
    for (auto _ : state) {
        // The step alternates between 1 and -1, so the web changes place every round yet stays
        // within a pixel of its start, however many rounds run.
        sky.MoveWeb(step, 0);
        step = -step;
        sky.DrawSunTracks(image.Canvas());
        benchmark::DoNotOptimize(image.ScanLine(0));
    }
}
BENCHMARK(BM_DrawSunTracksWebMoving)->Unit(benchmark::kMicrosecond);

void BM_PaintWhileDraggingTheWeb(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    int step = 1;
    for (auto _ : state) {
        sky.MoveWeb(step, 0);
        step = -step;
        // Fetched inside the loop, unlike in the drawing-only benchmarks, so the time covers a
        // whole paint: image, web, then tracks.
        zv::TBitmap& image = sky.GetColorImage();
        sky.DrawWeb(image.Canvas());
        sky.DrawSunTracks(image.Canvas());
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(BM_PaintWhileDraggingTheWeb)->Unit(benchmark::kMillisecond);

void BM_DrawWebOnly(benchmark::State& state) {
    zv::TSky& sky = Fixture().WorkingSky;
    zv::TBitmap& image = sky.GetColorImage();
    for (auto _ : state) {
        sky.DrawWeb(image.Canvas());
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(BM_DrawWebOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, whose constructor picks the Qt platform.
    zv::DefaultQtPlatformToOffscreen();
    QGuiApplication app(argc, argv); // text drawing needs it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The names must match the registered ones exactly. These benchmarks set no MinTime, so their
    // names carry no "/min_time:" suffix; adding one would make the goal drop out.
    zv::bench::TRatioReporter reporter({{"BM_SkyEvaluate", "BM_JpegDecodeFullSize", 0.45}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
