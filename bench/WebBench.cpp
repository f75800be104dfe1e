// SPDX-License-Identifier: MIT
// The web's sampling of a full-size black/white image into its cells, with
// the web on the image circle as users place it and once with the default
// web (a small circle in a corner), against the same counts by the per-pixel
// formula and against one bare libjpeg decode of a photograph of that size
// (the sampling should cost at most 0.35 of that); a tripod's and a sector's
// mask, built and sampled under (0.75 and 0.5 of the decode); and webs far
// larger than a small photograph.
#include "BareJpegDecode.h"
#include "RatioReporter.h"
#include "image/BWImage.h"
#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/Environment.h"
#include "web/PixelMask.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Canopy-like black/white pattern: irregular gaps in a darker field.
const zv::TBitmap& BWImage() {
    static const std::unique_ptr<zv::TBitmap> image = [] {
        auto bitmap = std::make_unique<zv::TBitmap>(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = bitmap->ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                const double v =
                    std::sin(x * 0.013) * std::cos(y * 0.017) + 0.5 * std::sin((x + y) * 0.051);
                std::memset(row + x * 3, v > 0.3 ? 255 : 0, 3);
            }
        }
        return bitmap;
    }();
    return *image;
}

// The same pattern in the form the photograph keeps and the batch samples:
// one bit a pixel.
const zv::TBWImage& PackedBWImage() {
    static const std::unique_ptr<zv::TBWImage> image = [] {
        const zv::TBitmap& wide = BWImage();
        auto narrow = std::make_unique<zv::TBWImage>();
        narrow->SetSize(kWidth, kHeight);
        std::vector<uint8_t> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = wide.ScanLine(y)[x * 3];
            narrow->SetRow(y, row.data());
        }
        return narrow;
    }();
    return *image;
}

// A colour photograph of the same size, compressed once at quality 90.
const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes = [] {
        zv::TBitmap bitmap(kWidth, kHeight);
        uint32_t noise = 1;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = bitmap.ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const double v = std::sin(x * 0.013) * std::cos(y * 0.017);
                const int base = int(128 + 100 * v) + int(noise >> 28);
                row[x * 3] = uint8_t(base);
                row[x * 3 + 1] = uint8_t(base * 3 / 4);
                row[x * 3 + 2] = uint8_t(base / 2 + 20);
            }
        }
        return zv::EncodeJpeg(bitmap, 90);
    }();
    return bytes;
}

zv::TGrid Web(int lensType) {
    zv::TGrid grid;
    grid.SetGridLoc({3000, 2000, 1900, 45.0});
    grid.SetLensType(lensType);
    return grid;
}

void BM_JpegDecode(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Jpeg();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        zv::bench::BareJpegDecode(bytes, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

void BM_SampleCells(benchmark::State& state) {
    const zv::TBWImage& image = PackedBWImage();
    const zv::TGrid grid = Web(int(state.range(0)));
    zv::TCells cells(grid.GetCellCount());
    for (auto _ : state) {
        grid.SampleCells(image, cells);
        benchmark::DoNotOptimize(cells.GetCell(0).GetOpenness());
    }
}
BENCHMARK(BM_SampleCells)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The web as a fresh window places it: radius 200 around (300, 300).
void BM_SampleCellsDefaultWeb(benchmark::State& state) {
    const zv::TBWImage& image = PackedBWImage();
    const zv::TGrid grid;
    zv::TCells cells(grid.GetCellCount());
    for (auto _ : state) {
        grid.SampleCells(image, cells);
        benchmark::DoNotOptimize(cells.GetCell(0).GetOpenness());
    }
}
BENCHMARK(BM_SampleCellsDefaultWeb)->Unit(benchmark::kMillisecond);

// A tripod and the photographer's sector as users mask them on the web
// above: the mask built once a photograph, and the sampling under it.
const zv::TMaskShapes& TripodShapes() {
    static const zv::TMaskShapes shapes = {
        {{160.0, 200.0, 30.0, 90.0}},
        {},
        {{{{2950, 2000}, {3050, 2000}, {3400, 3900}, {2600, 3900}}}}};
    return shapes;
}

void BM_BuildMask(benchmark::State& state) {
    const zv::TGrid grid = Web(0);
    zv::TPixelMask mask;
    for (auto _ : state) {
        mask.Reset(kWidth, kHeight);
        mask.MarkShapes(TripodShapes(), grid);
        benchmark::DoNotOptimize(mask.MaskedCount());
    }
}
BENCHMARK(BM_BuildMask)->Unit(benchmark::kMillisecond);

void BM_SampleCellsUnderMask(benchmark::State& state) {
    const zv::TBWImage& image = PackedBWImage();
    const zv::TGrid grid = Web(0);
    zv::TPixelMask mask;
    mask.Reset(kWidth, kHeight);
    mask.MarkShapes(TripodShapes(), grid);
    zv::TCells cells(grid.GetCellCount());
    for (auto _ : state) {
        grid.SampleCells(image, cells, {true, &mask});
        benchmark::DoNotOptimize(cells.GetCell(0).GetOpenness());
    }
}
BENCHMARK(BM_SampleCellsUnderMask)->Unit(benchmark::kMillisecond);

void BM_CountCellsDirect(benchmark::State& state) {
    const zv::TBitmap& image = BWImage();
    const zv::TGrid grid = Web(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.CountCellsDirect(image));
}
BENCHMARK(BM_CountCellsDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A web far larger than a small photograph: the sampling follows the image
// and the cells over it, where counting the whole circle (the baseline, as
// the sampling counted before) grows with the radius.
const zv::TBitmap& SmallBWImage() {
    static const std::unique_ptr<zv::TBitmap> image = [] {
        auto bitmap = std::make_unique<zv::TBitmap>(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                std::memset(bitmap->ScanLine(y) + x * 3, (x / 7 + y / 5) % 3 ? 255 : 0, 3);
        return bitmap;
    }();
    return *image;
}

zv::TGrid WebOfRadius(int64_t radius) {
    zv::TGrid grid;
    grid.SetGridLoc({320, 240, int32_t(radius), 45.0});
    return grid;
}

void BM_SampleCellsWebBeyondImage(benchmark::State& state) {
    const zv::TGrid grid = WebOfRadius(state.range(0));
    zv::TCells cells(grid.GetCellCount());
    for (auto _ : state) {
        grid.SampleCells(SmallBWImage(), cells);
        benchmark::DoNotOptimize(cells.GetCell(0).GetOpenness());
    }
}
BENCHMARK(BM_SampleCellsWebBeyondImage)
    ->Arg(480)
    ->Arg(4800)
    ->Arg(48000)
    ->Arg(480000)
    ->Unit(benchmark::kMillisecond);

void BM_CountCellsWholeCircle(benchmark::State& state) {
    const zv::TGrid grid = WebOfRadius(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.CountCells(SmallBWImage()));
}
BENCHMARK(BM_CountCellsWholeCircle)->Arg(480)->Arg(4800)->Arg(48000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    zv::DefaultQtPlatformToOffscreen();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("JPEG of %d x %d: %zu bytes\n", kWidth, kHeight, Jpeg().size());
    PackedBWImage();
    zv::bench::TRatioReporter reporter({
        {"BM_SampleCells/0", "BM_JpegDecode", 0.35},
        {"BM_SampleCells/1", "BM_JpegDecode", 0.35},
        {"BM_SampleCells/2", "BM_JpegDecode", 0.35},
        {"BM_SampleCellsDefaultWeb", "BM_JpegDecode", 0.35},
        {"BM_BuildMask", "BM_JpegDecode", 0.75},
        {"BM_SampleCellsUnderMask", "BM_JpegDecode", 0.5},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
