// SPDX-License-Identifier: MIT
// The season's light for a 6000 x 4000 photograph at 100 % under a web of
// radius 1900 centred on it, May 1 to October 31 at 45 N, against one bare
// libjpeg decode of the same photograph measured in the same run. Goals: the
// figures of one photograph (sun positions and the evaluation's cells already
// computed, the web's north that of the last photograph) at most 0.05 x the
// decode; the period's sun positions and beam weights at most 0.2 x. A web
// turned since the last photograph is measured too, without a goal.
#include "BareJpegDecode.h"
#include "RatioReporter.h"
#include "model/SkySeason.h"
#include "testsupport/SyntheticPhotos.h"
#include "testsupport/WholeFile.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

zv::TSeasonSettings Growing() {
    zv::TSeasonSettings s;
    s.Latitude = 45.0;
    s.Start = {5, 1};
    s.End = {10, 31};
    return s;
}

struct TFixture {
    zv::test::TPhotoFolder Folder{1, kWidth, kHeight};
    std::vector<uint8_t> Jpeg;
    zv::TSky Sky;
    zv::TOpennessResult Openness;
    zv::TSeasonSun Sun;
    zv::TSeasonResult Result;

    TFixture() {
        const std::string path = Folder.Path() + "photo1000.jpg";
        Jpeg = zv::test::ReadBytes(path);
        Sky.SetReduction(100);
        Sky.LoadPhotograph(path);
        Sky.SetGridLoc(zv::TGridLoc{kWidth / 2, kHeight / 2, 1900, 30.0});
        Sky.Evaluate(Openness);
        Sun.Prepare(Growing());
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

void BM_SeasonLight(benchmark::State& state) {
    TFixture& f = Fixture();
    const zv::TSeasonSettings settings = Growing();
    for (auto _ : state) {
        zv::ComputeSeasonLight(f.Sky, f.Sun, settings, f.Openness, f.Result);
        benchmark::DoNotOptimize(f.Result.Period.TransTot);
    }
    state.counters["minutes"] = f.Result.Period.SunMinutes;
    state.counters["dir_pct"] = f.Result.Period.DirPct;
}
BENCHMARK(BM_SeasonLight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same when each photograph's web points north another way, so that the
// projection's trigonometry of every minute is done anew; no goal.
void BM_SeasonLightTurnedWeb(benchmark::State& state) {
    TFixture& f = Fixture();
    const zv::TSeasonSettings settings = Growing();
    double north = 30.0;
    for (auto _ : state) {
        north = north == 30.0 ? 31.0 : 30.0;
        f.Sky.SetGridLoc(zv::TGridLoc{kWidth / 2, kHeight / 2, 1900, north});
        zv::ComputeSeasonLight(f.Sky, f.Sun, settings, f.Openness, f.Result);
        benchmark::DoNotOptimize(f.Result.Period.TransTot);
    }
    f.Sky.SetGridLoc(zv::TGridLoc{kWidth / 2, kHeight / 2, 1900, 30.0});
}
BENCHMARK(BM_SeasonLightTurnedWeb)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SeasonSunPositions(benchmark::State& state) {
    const zv::TSeasonSettings settings = Growing();
    for (auto _ : state) {
        zv::TSeasonSun sun;
        sun.Prepare(settings);
        benchmark::DoNotOptimize(sun.Directions().data());
    }
}
BENCHMARK(BM_SeasonSunPositions)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

constexpr const char* kDecode = "BM_BareJpegDecode/min_time:2.000";

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zv::bench::TRatioReporter reporter({
        {"BM_SeasonLight/min_time:2.000", kDecode, 0.05},
        {"BM_SeasonSunPositions/min_time:2.000", kDecode, 0.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
