// SPDX-License-Identifier: MIT
#include "season/SeasonLight.h"

#include "image/BWImage.h"
#include "platform/Bitmap.h"
#include "season/SeasonSun.h"
#include "season/Shares.h"
#include "season/SunCells.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <array>
#include <type_traits>

namespace zv {

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMJPerWattDay = 0.0864; // W m-2 over a day in MJ m-2
constexpr double kMolPerMJOfPar = 4.6;
// Turning the web redoes the trigonometry of every minute: shared out among
// a few threads for a long period.
constexpr size_t kMinutesPerShare = 8192;
// How many minutes ahead the black/white pixel is asked for.
constexpr size_t kPrefetchAhead = 12;

// The penetration rule of the sun-track analysis on the black/white image's
// rows: a pixel that is not black, or a point off the image. The image is a
// 24-bit bitmap or one bit a pixel (TBWImage).
template <class TImage> class TBlackWhite {
public:
    static constexpr bool kPacked = std::is_same_v<TImage, TBWImage>;
    explicit TBlackWhite(const TImage& bw)
        : Rows(bw.Empty() ? nullptr : Row0(bw)), Stride(ptrdiff_t(bw.BytesPerLine())),
          Width(bw.Width()), Height(bw.Height()) {}
    bool IsOpen(int32_t x, int32_t y) const {
        if (!Rows || x < 0 || y < 0 || x >= Width || y >= Height)
            return true;
        const uint8_t* p = PixelBytes(x, y);
        if constexpr (kPacked)
            return ((p[0] >> (x & 7)) & 1) != 0;
        else
            return (p[0] | p[1] | p[2]) != 0;
    }
    // Asks for the pixel's bytes ahead of IsOpen: the sun's points lie on
    // rows far apart, each read a fetch from memory.
    void Prefetch(int32_t x, int32_t y) const {
#if defined(__GNUC__) || defined(__clang__)
        if (Rows && x >= 0 && y >= 0 && x < Width && y < Height)
            __builtin_prefetch(PixelBytes(x, y));
#else
        (void)x;
        (void)y;
#endif
    }

private:
    static const uint8_t* Row0(const TImage& bw) {
        if constexpr (kPacked)
            return bw.Bits(0);
        else
            return bw.ScanLine(0);
    }
    // The byte that holds the pixel (packed) or its first byte.
    const uint8_t* PixelBytes(int32_t x, int32_t y) const {
        return Rows + ptrdiff_t(y) * Stride + (kPacked ? ptrdiff_t(x >> 3) : ptrdiff_t(x) * 3);
    }

    const uint8_t* Rows;
    ptrdiff_t Stride;
    int32_t Width;
    int32_t Height;
};

// Whether a sun point's pixel is unknown under a sampling rule.
class TUnknownPixels {
public:
    TUnknownPixels(int32_t width, int32_t height, const TSampleRule& rule)
        : Any(!rule.IsDefault()), OutsideUnknown(rule.OutsideUnknown),
          Mask(rule.Mask && !rule.Mask->Empty() ? rule.Mask : nullptr), Width(width),
          Height(height) {}
    bool At(int32_t x, int32_t y) const {
        if (!Any)
            return false;
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            return OutsideUnknown;
        return Mask && Mask->IsMasked(x, y);
    }

private:
    bool Any;
    bool OutsideUnknown;
    const TPixelMask* Mask;
    int32_t Width;
    int32_t Height;
};

// The running sums behind the figures of a period or a day.
struct TSums {
    int32_t Minutes = 0;
    int32_t Penetrating = 0;
    int32_t Unknown = 0; // minutes on unknown pixels
    double Irradiance = 0.0;
    double Weight = 0.0;
    double OpenWeight = 0.0;
    double UnknownWeight = 0.0; // beam weight on cells without openness
};

TSeasonFigures FiguresOf(const TSums& sums, int32_t days, const TSeasonSettings& s, double beam,
                         double isf) {
    TSeasonFigures f;
    f.SunMinutes = sums.Minutes;
    f.PenetrationMinutes = sums.Penetrating;
    f.UnknownMinutes = sums.Unknown;
    f.DifPct = 100.0 * isf;
    const double all = sums.Weight + sums.UnknownWeight;
    if (sums.UnknownWeight > 0.0)
        f.Covered = all > 0.0 ? sums.Weight / all : 0.0;
    if (sums.Minutes == 0)
        return f;
    f.Extra = sums.Irradiance * kSecondsPerMinute / (double(days) * kSecondsPerDay);
    const double h0 = f.Extra * kMJPerWattDay;
    f.AboveTot =
        s.Units == TSeasonUnits::Mol ? h0 * s.Kt * s.SpectralFraction * kMolPerMJOfPar : h0 * s.Kt;
    f.AboveDir = beam * f.AboveTot;
    f.AboveDif = (1.0 - beam) * f.AboveTot;
    const double dsf = sums.Weight > 0.0 ? sums.OpenWeight / sums.Weight : kSeasonNA;
    f.TransDir = IsSeasonNA(dsf) ? 0.0 : f.AboveDir * dsf;
    f.TransDif = f.AboveDif * isf;
    f.TransTot = f.TransDir + f.TransDif;
    f.DirPct = 100.0 * dsf;
    f.TotPct = f.AboveTot > 0.0 ? 100.0 * f.TransTot / f.AboveTot : kSeasonNA;
    return f;
}

} // namespace

void TSeasonProjection::Update(const TSeasonSun& sun, const TGrid& grid) {
    const auto directions = sun.Directions();
    if (SunGeneration != sun.Generation()) {
        HaveAngles = false;
        HaveRadii = false;
        Sines.resize(directions.size());
        Cosines.resize(directions.size());
        Radii.resize(directions.size());
        SunGeneration = sun.Generation();
    }
    const TGridLoc loc = grid.GetGridLoc();
    // North compared bit for bit: a NaN north is never the same twice.
    if (!HaveAngles || !(loc.North == North)) {
        InShares(directions.size(), kMinutesPerShare, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const double a = loc.North + 180.0 + directions[i].Azimuth;
                Sines[i] = SinDeg(a);
                Cosines[i] = CosDeg(a);
            }
        });
        North = loc.North;
        HaveAngles = true;
    }
    if (!HaveRadii || grid.GetLensType() != LensType || loc.Radius != Radius) {
        InShares(directions.size(), kMinutesPerShare, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                Radii[i] = grid.ZenithToRadius(directions[i].Zenith);
        });
        LensType = grid.GetLensType();
        Radius = loc.Radius;
        HaveRadii = true;
    }
}

template <class TImage>
void ComputeSeasonLightOn(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                          const TCells& cells, const TImage& bw, double isf, TSeasonResult& result,
                          const TSampleRule& rule) {
    std::array<double, TGrid::kCellCount> openness{};
    std::array<bool, TGrid::kCellCount> known{};
    known.fill(true);
    for (int32_t i = 0; i < TGrid::kCellCount && i < cells.GetCount(); ++i) {
        openness[size_t(i)] = cells.GetCell(i).GetOpenness();
        known[size_t(i)] = cells.GetCell(i).HasOpenness();
    }
    const TSunCellFinder sunCells(grid);
    const TGridLoc loc = grid.GetGridLoc();
    const TBlackWhite<TImage> sky(bw);
    const TUnknownPixels unknownPixels(bw.Width(), bw.Height(), rule);
    const double beam = BeamFractionOf(settings);
    result.Projection.Update(sun, grid);
    const TSeasonProjection& projection = result.Projection;
    const auto directions = sun.Directions();
    const auto irradiance = sun.Irradiance();
    const auto weights = sun.BeamWeights();

    result.Days.resize(sun.Days().size());
    TSums period;
    for (size_t d = 0; d < sun.Days().size(); ++d) {
        const TSeasonDay& day = sun.Days()[d];
        TSums sums;
        const size_t end = day.FirstMinute + day.MinuteCount;
        for (size_t i = day.FirstMinute; i < end; ++i) {
            int32_t x = 0;
            int32_t y = 0;
            if (i + kPrefetchAhead < end) {
                projection.PointOf(i + kPrefetchAhead, loc, x, y);
                sky.Prefetch(x, y);
            }
            projection.PointOf(i, loc, x, y);
            // An unknown pixel neither lets the sun through nor blocks it.
            const bool unknownPixel = unknownPixels.At(x, y);
            const int32_t penetrating = !unknownPixel && sky.IsOpen(x, y) ? 1 : 0;
            const int32_t unknown = unknownPixel ? 1 : 0;
            const int32_t cell =
                sunCells.CellOf(x, y, projection.RadiusOf(i), directions[i].Azimuth);
            const bool inWeb = cell >= 0 && cell < TGrid::kCellCount;
            const double g = inWeb ? openness[size_t(cell)] : 0.0;
            const double w = weights[i];
            sums.Minutes += 1;
            sums.Penetrating += penetrating;
            sums.Unknown += unknown;
            sums.Irradiance += irradiance[i];
            period.Minutes += 1;
            period.Penetrating += penetrating;
            period.Unknown += unknown;
            period.Irradiance += irradiance[i];
            if (inWeb && !known[size_t(cell)]) {
                // A cell without openness: left out of the direct light, the
                // weights renormalised.
                sums.UnknownWeight += w;
                period.UnknownWeight += w;
                continue;
            }
            sums.Weight += w;
            sums.OpenWeight += w * g;
            period.Weight += w;
            period.OpenWeight += w * g;
        }
        TSeasonDayFigures& line = result.Days[d];
        line.Month = day.Month;
        line.Day = day.Day;
        line.DayOfYear = day.DayOfYear;
        line.Figures = FiguresOf(sums, 1, settings, beam, isf);
    }
    result.Period = FiguresOf(period, int32_t(sun.Days().size()), settings, beam, isf);
}

void ComputeSeasonLight(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                        const TCells& cells, const TBitmap& bw, double isf, TSeasonResult& result,
                        const TSampleRule& rule) {
    ComputeSeasonLightOn(sun, settings, grid, cells, bw, isf, result, rule);
}

void ComputeSeasonLight(const TSeasonSun& sun, const TSeasonSettings& settings, const TGrid& grid,
                        const TCells& cells, const TBWImage& bw, double isf, TSeasonResult& result,
                        const TSampleRule& rule) {
    ComputeSeasonLightOn(sun, settings, grid, cells, bw, isf, result, rule);
}

} // namespace zv
