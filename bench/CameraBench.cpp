// SPDX-License-Identifier: MIT
// Speed of reading PNG, TIFF and camera raw photographs at full size, each
// against the library's own bare decode of the same file in this run.

#include "RatioReporter.h"
#include "image/PhotographLoader.h"
#include "image/tests/CameraFiles.h"
#include "image/uPhotograph.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <benchmark/benchmark.h>
#include <libraw/libraw.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A 16-bit sky: smooth levels with fine noise, so that compression has the
// work a real photograph gives it.
zv::test::TSamples Sky16(int channels) {
    zv::test::TSamples s{{kWidth, kHeight, channels, 65535}, {}};
    s.Values.resize(size_t(kWidth) * kHeight * channels);
    uint32_t noise = 7;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                noise = noise * 1664525u + 1013904223u;
                s.Values[(size_t(y) * kWidth + x) * channels + c] =
                    uint16_t(20000 + (x + y) * 4 + c * 3000 + (noise >> 24));
            }
    return s;
}

struct TFiles {
    zv::test::TScratchFolder Scratch;
    std::string Png = Scratch.File("sky.png");
    std::string Tiff = Scratch.File("sky.tif");
    std::string Dng = Scratch.File("sky.dng");
    std::string CompressedDng = Scratch.File("sky-lossless.dng");
    std::vector<uint8_t> PngBytes;

    TFiles() {
        const zv::test::TSamples rgb = Sky16(3);
        zv::test::WriteFile(Png, zv::test::WritePng(rgb, PNG_COLOR_TYPE_RGB, false));
        zv::test::WriteTiff(Tiff, rgb, COMPRESSION_LZW, false);
        zv::test::WriteDng(Dng, 6000, 4000);
        zv::test::WriteDng(CompressedDng, 6000, 4000, zv::test::TDngData::LosslessJpeg);
        PngBytes = zv::test::ReadBytes(Png);
    }
};

TFiles& Files() {
    static TFiles files;
    return files;
}

struct TPngMemory {
    const std::vector<uint8_t>* Data;
    size_t At = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* m = static_cast<TPngMemory*>(png_get_io_ptr(png));
    std::memcpy(out, m->Data->data() + m->At, count);
    m->At += count;
}

// The picture a bare decode fills, kept from run to run as the photograph
// keeps its own, so that neither side pays for fresh pages.
std::vector<uint8_t>& BareImage() {
    static std::vector<uint8_t> image(size_t(kWidth) * kHeight * 6);
    return image;
}

// libpng's decode of the file into an image in memory, as its manual reads
// one: from the file, 16-bit samples in host order, every row in place.
void BM_BarePngDecode(benchmark::State& state) {
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[size_t(y)] = BareImage().data() + size_t(y) * kWidth * 6;
    for (auto _ : state) {
        std::FILE* file = std::fopen(Files().Png.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_swap(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BarePngDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same decode from the file's bytes in memory into one row, which no
// user keeps: the least libpng can do, for comparison.
void BM_BarePngRows(benchmark::State& state) {
    std::vector<uint8_t> row(size_t(kWidth) * 6);
    for (auto _ : state) {
        TPngMemory memory{&Files().PngBytes};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &memory, ReadPngBytes);
        png_read_info(png, info);
        png_set_swap(png);
        png_read_update_info(png, info);
        for (int y = 0; y < kHeight; ++y)
            png_read_row(png, row.data(), nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_BarePngRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// libtiff's scan lines from the file into an image in memory.
void BM_BareTiffDecode(benchmark::State& state) {
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(Files().Tiff.c_str(), "r");
        const size_t rowBytes = size_t(TIFFScanlineSize(tiff));
        for (int y = 0; y < kHeight; ++y)
            TIFFReadScanline(tiff, BareImage().data() + size_t(y) * rowBytes, uint32_t(y), 0);
        TIFFClose(tiff);
        benchmark::DoNotOptimize(BareImage().data());
    }
}
BENCHMARK(BM_BareTiffDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same into one row, for comparison.
void BM_BareTiffRows(benchmark::State& state) {
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(Files().Tiff.c_str(), "r");
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
        for (int y = 0; y < kHeight; ++y)
            TIFFReadScanline(tiff, row.data(), uint32_t(y), 0);
        TIFFClose(tiff);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_BareTiffRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The raw converter's own decode of the file, as a program that uses it
// reads a photograph: opening the file (which it reads itself) and unpacking
// its sensor data, decompressing them when they are, before any choice of
// what to make of the photosites. The load reads the file too.
void BM_BareRawUnpack(benchmark::State& state, std::string TFiles::*path) {
    for (auto _ : state) {
        LibRaw raw;
        raw.open_file((Files().*path).c_str());
        raw.unpack();
        benchmark::DoNotOptimize(raw.imgdata.rawdata.raw_image);
    }
}
BENCHMARK_CAPTURE(BM_BareRawUnpack, Plain, &TFiles::Dng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BareRawUnpack, LosslessJpeg, &TFiles::CompressedDng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One photograph for each file and way of loading, kept from run to run as
// the window and each batch worker keep theirs: a load fills the buffers of
// the one before.
zv::TPhotograph& PhotographFor(const std::string& file, bool batch) {
    static std::map<std::pair<std::string, bool>, zv::TPhotograph> photographs;
    return photographs[{file, batch}];
}

// The window's load at 100 %: the file read, decoded, the 8-bit image for
// the screen drawn and the 16-bit samples kept.
void BM_PhotographLoad(benchmark::State& state, std::string TFiles::*path) {
    zv::TPhotograph& photo = PhotographFor(Files().*path, false);
    for (auto _ : state) {
        photo.Load(Files().*path, 100);
        benchmark::DoNotOptimize(photo.ColorImageRef().ScanLine(0));
    }
}
BENCHMARK_CAPTURE(BM_PhotographLoad, Png, &TFiles::Png)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographLoad, Tiff, &TFiles::Tiff)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographLoad, RawLinearBlue, &TFiles::Dng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographLoad, RawLosslessJpegLinearBlue, &TFiles::CompressedDng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The batch tool's load at 100 % with a fixed threshold, as each of its
// workers loads photograph after photograph into one: the samples only, as
// nothing reads the colour rows.
void BM_PhotographBatchLoad(benchmark::State& state, std::string TFiles::*path) {
    zv::TPhotograph& photo = PhotographFor(Files().*path, true);
    static zv::TPhotographLoader loader;
    loader.SetClassifyWhileDecoding(true);
    loader.SetDecodeInPlace(true);
    loader.SetKeepColorImage(false);
    for (auto _ : state) {
        loader.Load(photo, Files().*path, 100);
        benchmark::DoNotOptimize(photo.HighPrecisionSamples().Values.data());
    }
}
BENCHMARK_CAPTURE(BM_PhotographBatchLoad, Png, &TFiles::Png)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographBatchLoad, Tiff, &TFiles::Tiff)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographBatchLoad, RawLinearBlue, &TFiles::Dng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PhotographBatchLoad, RawLosslessJpegLinearBlue, &TFiles::CompressedDng)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // The repetitions of the loads and of their baselines take turns in a
    // random order, unless told otherwise, so that the machine's busier and
    // quieter moments fall on both sides of each ratio.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::strstr(a, "random_interleaving") != nullptr;
        }))
        args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Files(); // written before any timing starts
    // Each way of loading against the library's decode into memory; the PNG
    // and TIFF loads also against the decode into one row.
    std::vector<zv::bench::TRatioGoal> goals;
    for (const std::string load : {"BM_PhotographLoad", "BM_PhotographBatchLoad"}) {
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"Png", "BM_BarePngDecode"},
            {"Png", "BM_BarePngRows"},
            {"Tiff", "BM_BareTiffDecode"},
            {"Tiff", "BM_BareTiffRows"},
            {"RawLinearBlue", "BM_BareRawUnpack/Plain"},
            {"RawLosslessJpegLinearBlue", "BM_BareRawUnpack/LosslessJpeg"}};
        for (const auto& [kind, bare] : cases)
            goals.push_back({load + "/" + kind + "/min_time:2.000", bare + "/min_time:2.000", 1.2});
    }
    zv::bench::TRatioReporter reporter(std::move(goals));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
