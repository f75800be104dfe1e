// SPDX-License-Identifier: MIT
// One full paint of the window's image area against a plain copy of the
// reduced image: the working copy, the web, three sun tracks and putting the
// result on a screen-format surface.
#include "app/ScreenImage.h"
#include "image/JpegWriter.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Bitmap.h"
#include "platform/Environment.h"
#include "sun/uSunInfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

// A photograph shown at 100 % as 3000 x 2000, the web over most of it and
// three sun tracks, as a user would have it after a few commands.
struct TScene {
    TScene() {
        zv::TBitmap photo(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = photo.ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                row[3 * x] = uint8_t(x * 7 + y);
                row[3 * x + 1] = uint8_t(y * 3);
                row[3 * x + 2] = uint8_t((x ^ y) & 0xFF);
            }
        }
        const std::string path = Dir.path().toStdString() + "/bench.jpg";
        zv::SaveJpeg(photo, path, 90);
        Sky.SetReduction(100);
        Sky.LoadPhotograph(path);
        Sky.SetGridLoc(zv::TGridLoc{1500, 1000, 900, 30.0});
        Sky.SetWebVisible(true);
        const int days[3][2] = {{3, 21}, {6, 21}, {9, 20}};
        for (const auto& [month, day] : days) {
            auto info = std::make_unique<zv::TSunInfo>();
            info->Month = month;
            info->Day = day;
            info->Latitude = 35.5;
            zv::TSunInfo& track = *info;
            Sky.AddSunTrack(std::move(info));
            Sky.ComputeSunPenetration(track);
        }
    }
    QTemporaryDir Dir;
    zv::TSky Sky;
};

TScene& Scene() {
    static TScene scene;
    return scene;
}

void BM_PlainCopy(benchmark::State& state) {
    const zv::TBitmap& source = Scene().Sky.PhotographRef().ColorImageRef();
    zv::TBitmap copy(source.Width(), source.Height());
    const size_t bytes = size_t(source.Width()) * 3;
    for (auto _ : state) {
        for (int y = 0; y < source.Height(); ++y)
            std::memcpy(copy.ScanLine(y), source.ScanLine(y), bytes);
        benchmark::DoNotOptimize(copy.ScanLine(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The client area the window opens with (0), the window maximised on a
// 1920 x 1080 screen (1), and a surface large enough for the whole image (2).
// Only the exposed part is converted to the screen's format.
QImage ScreenOf(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0:
        return QImage(811, 621, QImage::Format_ARGB32_Premultiplied);
    case 1:
        return QImage(1920, 1030, QImage::Format_ARGB32_Premultiplied);
    default:
        return QImage(kWidth + 210, kHeight + 10, QImage::Format_ARGB32_Premultiplied);
    }
}

void Paint(benchmark::State& state, bool blackWhite) {
    TScene& scene = Scene();
    QImage screen = ScreenOf(state);
    zv::TScreenImage converter;
    for (auto _ : state) {
        zv::TBitmap& bitmap = blackWhite ? scene.Sky.GetBWImage() : scene.Sky.GetColorImage();
        scene.Sky.DrawWeb(bitmap.Canvas());
        scene.Sky.DrawSunTracks(bitmap.Canvas());
        QPainter painter(&screen);
        converter.Paint(painter, bitmap.Image(), QPoint(210, 10), screen.rect());
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        benchmark::ClobberMemory();
    }
}

void BM_FullPaintColour(benchmark::State& state) {
    Paint(state, false);
}
BENCHMARK(BM_FullPaintColour)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_FullPaintBlackWhite(benchmark::State& state) {
    Paint(state, true);
}
BENCHMARK(BM_FullPaintBlackWhite)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    zv::DefaultQtPlatformToOffscreen();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
