// SPDX-License-Identifier: MIT
// Speed of reading PNG, TIFF and camera raw photographs at full size, each
// against the library's own bare decode of the same file in this run.

#include "RatioReporter.h"
#include "image/tests/CameraFiles.h"
#include "image/uPhotograph.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <benchmark/benchmark.h>
#include <libraw/libraw.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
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

// libpng's rows of 16-bit samples in host order into one buffer.
void BM_BarePngDecode(benchmark::State& state) {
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
BENCHMARK(BM_BarePngDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// libtiff's scan lines from the file.
void BM_BareTiffDecode(benchmark::State& state) {
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(Files().Tiff.c_str(), "r");
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
        for (int y = 0; y < kHeight; ++y)
            TIFFReadScanline(tiff, row.data(), uint32_t(y), 0);
        TIFFClose(tiff);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_BareTiffDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

// The photograph's whole load at 100 %: the file read, decoded, the 8-bit
// image for the screen drawn and the 16-bit samples kept.
void BM_PhotographLoad(benchmark::State& state, std::string TFiles::*path) {
    zv::TPhotograph photo;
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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Files(); // written before any timing starts
    zv::bench::TRatioReporter reporter({
        {"BM_PhotographLoad/Png/min_time:2.000", "BM_BarePngDecode/min_time:2.000", 1.2},
        {"BM_PhotographLoad/Tiff/min_time:2.000", "BM_BareTiffDecode/min_time:2.000", 1.2},
        {"BM_PhotographLoad/RawLinearBlue/min_time:2.000", "BM_BareRawUnpack/Plain/min_time:2.000",
         1.2},
        {"BM_PhotographLoad/RawLosslessJpegLinearBlue/min_time:2.000",
         "BM_BareRawUnpack/LosslessJpeg/min_time:2.000", 1.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
