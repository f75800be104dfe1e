// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/ThresholdMethods.h"
#include "image/DecodedRows.h"
#include "image/SampleRows.h"
#include "image/uBW_Info.h"
#include "web/uGridLoc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zv {
class TPixelMask;

class TBitmap;
class TGrid;

// Histogram of the black/white rule's weighted sum S (image/SkyClassifier.h
// WeightedSum, the value compared with the threshold level) over the pixels
// of the colour image that lie inside the web's circle: bins[v] counts the
// pixels with ceil(S) = v, v = 0 .. ceil((wR + wG + wB) * 255). Sky where
// S > k is exactly the classification with threshold level k. Throws
// ECanopyError for weights that are negative or not finite.
// Masked pixels (mask, when given, of the image's size) are left out.
std::vector<int64_t> SkyHistogram(const TGrid& grid, const TBitmap& colourImage,
                                  const TBW_Info& weights, const TPixelMask* mask = nullptr);
// The same on samples of a source's own scale (a grey source has red = green
// = blue), S = WeightedSumOnScale: a bin per level, up to
// ceil((wR + wG + wB) * MaxValue). Above 8 bits the weights may sum to at
// most 16, so that the bins stay below a million. Masked pixels are left
// out here too.
std::vector<int64_t> SkyHistogram(const TGrid& grid, const TSampleImage& samples,
                                  const TBW_Info& weights, const TPixelMask* mask = nullptr);

// The gamma back-correction, for weights with exactly one non-zero weight:
// v' = round-half-even(255 (g(v) - g(m)) / (g(M) - g(m))), g(v) =
// (M - m) (v / (M - m))^gamma, m and M the smallest and largest v over the
// whole image. Safe for any finite gamma above 0. On samples the scale is
// the source's: 255 becomes its MaxValue.
struct TGammaScale {
    int Low = 0;                // m
    int High = 0;               // M
    int Scale = 255;            // the largest v'
    std::vector<int> Corrected; // v' of v = 0 .. High, 0 .. Scale (0 below Low)
    // The largest v with v' <= corrected threshold.
    int RawThreshold(int corrected) const;
    // The histogram on the v' scale.
    std::vector<int64_t> Rebin(const std::vector<int64_t>& bins) const;
};
// Throws ECanopyError when more than one weight is non-zero, or none.
TGammaScale GammaScale(const TBitmap& colourImage, const TBW_Info& weights, double gamma);
TGammaScale GammaScale(const TSampleImage& samples, const TBW_Info& weights, double gamma);

// The smallest threshold bar position p in 0..1000 whose threshold level,
// with threshold p / 1000 and these weights, is exactly level; the window's
// bar and the batch tool both use it. Throws ECanopyError when none is.
int ThresholdBarPosition(const TBW_Info& weights, int level);

// A threshold chosen by a method, and how the exposure bar reproduces it.
// On a scale finer than the bar's thousand steps the level found rarely is
// a position's: the threshold is then the shortest decimal (at most 9
// decimals) whose level is k, and the bar shows the nearest position.
struct TAutoThresholdResult {
    int Level = 0;                     // k: sky where S > k
    std::optional<int> CorrectedLevel; // k' on the gamma scale, when gamma is used
    int BarPosition = 0;               // 0..1000
    // Between the bar's positions: the threshold that keeps level k.
    std::optional<double> LevelThreshold;
    int ThresholdDecimals = 3; // what the threshold's text needs to keep k
    // A gamma was asked of a linear source, which takes none (gamma 1).
    bool GammaSkipped = false;
    double Threshold() const { return LevelThreshold ? *LevelThreshold : BarPosition / 1000.0; }
};

// The whole choice: histogram, optional gamma, method, bar position.
TAutoThresholdResult AutoThreshold(const TGrid& grid, const TBitmap& colourImage,
                                   const TBW_Info& weights, TThresholdMethod method,
                                   std::optional<double> gamma = std::nullopt,
                                   const TPixelMask* mask = nullptr);
// The same on samples of the source's own scale; a linear source (a camera's
// raw photosites) takes no gamma back-correction.
TAutoThresholdResult AutoThreshold(const TGrid& grid, const TSampleImage& samples,
                                   const TBW_Info& weights, TThresholdMethod method,
                                   std::optional<double> gamma, bool linear,
                                   const TPixelMask* mask = nullptr);

// The histogram and the gamma scale's extremes of AutoThreshold, gathered
// from a photograph's rows while it is decoded (a web known before the
// decode), so that only the method and the bar position are left for after.
class TSkyHistogramRows final : public TDecodedRows {
public:
    TSkyHistogramRows();
    ~TSkyHistogramRows();
    TSkyHistogramRows(const TSkyHistogramRows&) = delete;
    TSkyHistogramRows& operator=(const TSkyHistogramRows&) = delete;

    // Before the next photograph's decode: its web and AutoThreshold's
    // weights and gamma. False when these would fail AutoThreshold, which
    // is then left to say why after the decode.
    bool Reset(const TGridLoc& loc, const TBW_Info& weights, std::optional<double> gamma);

    void Start(const TImageRows& image) override;
    void Rows(int first, int count) override;

    // AutoThreshold(grid, colourImage, the weights, method, the gamma) from
    // what was gathered; nothing unless every row of this colour image was
    // gathered under this grid's web. Throws as AutoThreshold does.
    std::optional<TAutoThresholdResult> Choose(const TGrid& grid, const TBitmap& colourImage,
                                               TThresholdMethod method) const;

private:
    struct TState;
    std::unique_ptr<TState> State; // null: nothing is gathered
    TBW_Info Weights;
    std::optional<double> Gamma;
};

} // namespace zv
