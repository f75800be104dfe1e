// SPDX-License-Identifier: MIT
#include "canopy/AutoThreshold.h"

#include "canopy/CanopyError.h"
#include "image/DecodedRows.h"
#include "image/SampleClassifier.h"
#include "image/SkyClassifier.h"
#include "platform/Format.h"
#include "web/CircleSpans.h"
#include "web/PixelMask.h"
#include "web/uGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>

namespace zv {

namespace {

// Largest histogram accepted: weights far beyond the bars' 0..1 would make
// one bin per unit of an enormous sum.
constexpr double kMaxBins = 1 << 20;

// Channels (byte offsets in a pixel: blue 0, green 1, red 2) with a non-zero weight.
std::vector<int> WeightedChannels(const TBW_Info& w) {
    const std::array<double, 3> weights = {w.GetBlueWeight(), w.GetGreenWeight(), w.GetRedWeight()};
    std::vector<int> channels;
    for (int c = 0; c < 3; ++c) {
        if (!std::isfinite(weights[c]) || weights[c] < 0.0)
            throw ECanopyError("automatic thresholds need weights of 0 or more");
        if (weights[c] != 0.0)
            channels.push_back(c);
    }
    if ((weights[0] + weights[1] + weights[2]) * 255.0 > kMaxBins)
        throw ECanopyError("automatic thresholds need weights of at most 1000");
    return channels;
}

// (g(v) - g(m)) / (g(M) - g(m)) for m <= v <= M, m < M, any gamma above 0,
// as ((v/M)^gamma - (m/M)^gamma) / (1 - (m/M)^gamma): every power lies in
// 0..1, and expm1 keeps the differences of powers near 1 that a gamma near 0
// gives. Where even that rounds to nothing, the limit as gamma goes to 0.
double GammaShare(int v, int m, int M, double gamma) {
    const double powerV = std::expm1(gamma * std::log(double(v) / M)); // (v/M)^gamma - 1
    const double powerM = std::expm1(gamma * std::log(double(m) / M));
    if (powerM < 0.0)
        return (powerV - powerM) / -powerM;
    return std::log(double(v) / m) / std::log(double(M) / m);
}

// The weighted channels as offsets in a pixel of samples (red 0, green 1,
// blue 2; a grey source's one sample stands for all three).
std::vector<int> WeightedSampleChannels(const TBW_Info& w, const TSampleFormat& format) {
    std::vector<int> channels = WeightedChannels(w);
    if (format.MaxValue > 255 &&
        ((w.GetRedWeight() + w.GetGreenWeight()) + w.GetBlueWeight()) * format.MaxValue > kMaxBins)
        throw ECanopyError("automatic thresholds on samples of more than 8 bits need weights "
                           "summing to at most 16");
    for (int& c : channels)
        c = format.Channels == 1 ? 0 : 2 - c;
    return channels;
}

// ceil(S) of a pixel of samples.
int SampleLevelOf(const TBW_Info& w, uint16_t red, uint16_t green, uint16_t blue) {
    return int(std::ceil(WeightedSumOnScale(w, blue, green, red)));
}

// ceil(S) of each value 0..MaxValue of the one sample that counts: a grey
// source's, or the only weighted channel's with the others 0 (a zero weight
// adds exactly 0 to the sum).
std::vector<int> SampleLevelTable(const TBW_Info& w, const TSampleFormat& format,
                                  const std::vector<int>& channels) {
    std::vector<int> table(size_t(format.MaxValue) + 1);
    for (int v = 0; v <= format.MaxValue; ++v) {
        std::array<uint16_t, 3> pixel{};
        if (format.Channels == 1)
            pixel = {uint16_t(v), uint16_t(v), uint16_t(v)};
        else if (!channels.empty())
            pixel[size_t(channels[0])] = uint16_t(v);
        table[size_t(v)] = SampleLevelOf(w, pixel[0], pixel[1], pixel[2]);
    }
    return table;
}

// Whether the histogram counts one sample per pixel through a table.
bool ByOneSample(const TSampleFormat& format, const std::vector<int>& channels) {
    return format.Channels == 1 || channels.size() <= 1;
}

// ceil(S) of a pixel.
int LevelOf(const TBW_Info& w, const uint8_t* pixel) {
    return int(std::ceil(WeightedSum(w, pixel[0], pixel[1], pixel[2])));
}

// ceil(S) of every combination of the weighted channels' bytes (at most two
// of them), the others 0: a zero weight adds exactly 0 to the sum.
std::vector<int> LevelTable(const TBW_Info& w, const std::vector<int>& channels) {
    const size_t size = size_t(1) << (8 * channels.size());
    std::vector<int> table(size);
    for (size_t key = 0; key < size; ++key) {
        std::array<uint8_t, 3> pixel{};
        for (size_t i = 0; i < channels.size(); ++i)
            pixel[size_t(channels[i])] = uint8_t(key >> (8 * i));
        table[key] = LevelOf(w, pixel.data());
    }
    return table;
}

void AddTo(std::vector<int64_t>& bins, int level, int64_t count) {
    if (size_t(level) >= bins.size())
        bins.resize(size_t(level) + 1, 0);
    bins[size_t(level)] += count;
}

// A small direct-mapped memory of the levels of recent colours: a
// photograph repeats its colours, and the weighted sum of three channels is
// the dearest part of the histogram.
class TLevelCache {
public:
    int Level(const TBW_Info& w, const uint8_t* p) {
        const uint32_t colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        uint64_t& entry = Entries[(colour * 2654435761u) >> (32 - kBits)];
        // An entry holds colour + 1 above the level, so 0 is empty.
        if (entry >> 32 != colour + 1)
            entry = uint64_t(colour + 1) << 32 | uint32_t(LevelOf(w, p));
        return int(uint32_t(entry));
    }

private:
    static constexpr unsigned kBits = 14;
    std::vector<uint64_t> Entries = std::vector<uint64_t>(size_t(1) << kBits, 0);
};

// The histogram's counters for one photograph's weights: pixels are added
// span by span, in any order; the bins come out the same.
class THistogramCounter {
public:
    explicit THistogramCounter(const TBW_Info& weights)
        : Weights(weights), Channels(WeightedChannels(weights)) {
        if (Channels.size() == 3) {
            // The sum grows with each byte (no weight is negative), so white
            // has the highest level.
            const uint8_t white[3] = {255, 255, 255};
            Levels = size_t(LevelOf(weights, white)) + 1;
            // Four interleaved counters keep neighbouring pixels of one
            // level from waiting on each other's increments.
            Partial.assign(4 * Levels, 0);
        } else {
            Table = LevelTable(weights, Channels);
            Counts.assign(Channels.size() == 1 ? 4 * Table.size() : Table.size(), 0);
        }
    }

    // The n pixels from p.
    void Add(const uint8_t* p, int64_t n) {
        int64_t i = 0;
        if (Channels.size() == 3) {
            int64_t* const partial = Partial.data();
            for (; i + 4 <= n; i += 4, p += 12) {
                ++partial[size_t(Cache.Level(Weights, p))];
                ++partial[Levels + size_t(Cache.Level(Weights, p + 3))];
                ++partial[2 * Levels + size_t(Cache.Level(Weights, p + 6))];
                ++partial[3 * Levels + size_t(Cache.Level(Weights, p + 9))];
            }
            for (; i < n; ++i, p += 3)
                ++partial[size_t(Cache.Level(Weights, p))];
        } else if (Channels.size() == 1) {
            const size_t c = size_t(Channels[0]);
            // Plain pointers: the increments then need not reload the vector.
            int64_t* const counts0 = Counts.data();
            int64_t* const counts1 = counts0 + 256;
            int64_t* const counts2 = counts0 + 512;
            int64_t* const counts3 = counts0 + 768;
            for (; i + 4 <= n; i += 4, p += 12) {
                const uint8_t v0 = p[c], v1 = p[c + 3], v2 = p[c + 6], v3 = p[c + 9];
                ++counts0[v0];
                ++counts1[v1];
                ++counts2[v2];
                ++counts3[v3];
            }
            for (; i < n; ++i, p += 3)
                ++counts0[p[c]];
        } else if (Channels.empty()) {
            Counts[0] += n;
        } else {
            const size_t c0 = size_t(Channels[0]);
            const size_t c1 = size_t(Channels[1]);
            for (; i < n; ++i, p += 3)
                ++Counts[size_t(p[c0]) | size_t(p[c1]) << 8];
        }
    }

    std::vector<int64_t> Bins() const {
        std::vector<int64_t> bins;
        if (Channels.size() == 3) {
            bins.assign(Levels, 0);
            for (size_t k = 0; k < 4; ++k)
                for (size_t v = 0; v < Levels; ++v)
                    bins[v] += Partial[k * Levels + v];
            return bins;
        }
        std::vector<int64_t> counts(Counts.begin(), Counts.begin() + std::ptrdiff_t(Table.size()));
        if (Channels.size() == 1)
            for (size_t k = 1; k < 4; ++k)
                for (size_t b = 0; b < 256; ++b)
                    counts[b] += Counts[k * 256 + b];
        for (size_t key = 0; key < counts.size(); ++key)
            if (counts[key] > 0)
                AddTo(bins, Table[key], counts[key]);
        return bins;
    }

    // Every count back to 0, for another image under the same weights.
    void Clear() {
        std::fill(Partial.begin(), Partial.end(), 0);
        std::fill(Counts.begin(), Counts.end(), 0);
    }

private:
    TBW_Info Weights;
    std::vector<int> Channels;
    size_t Levels = 0;
    std::vector<int64_t> Partial; // three channels: four interleaved level counters
    TLevelCache Cache;
    std::vector<int> Table;      // fewer: the level of each key
    std::vector<int64_t> Counts; // per key; one channel: four interleaved sets
};

// The smallest and largest byte of one channel over rows of an image.
struct TChannelExtremes {
    uint8_t Low = 255;
    uint8_t High = 0;
    bool Any = false;

    template <typename TImage> void Add(const TImage& image, size_t channel, int first, int last) {
        const int width = image.Width();
        uint8_t low = Low;
        uint8_t high = High;
        for (int y = first; y <= last && !(low == 0 && high == 255); ++y) {
            const uint8_t* p = image.ScanLine(y) + channel;
            for (int x = 0; x < width; ++x, p += 3) {
                low = std::min(low, *p);
                high = std::max(high, *p);
            }
        }
        Low = low;
        High = high;
        Any = Any || (width > 0 && last >= first);
    }
};

// The gamma scale's checks, in the order GammaScale makes them; the channel.
size_t GammaChannel(const TBW_Info& weights, double gamma) {
    const std::vector<int> channels = WeightedChannels(weights);
    if (channels.size() != 1)
        throw ECanopyError("gamma correction needs exactly one non-zero weight (one channel)");
    if (!(gamma > 0.0 && std::isfinite(gamma)))
        throw ECanopyError("gamma must be a number above 0");
    return size_t(channels[0]);
}

TGammaScale GammaScaleOf(const TChannelExtremes& extremes, const TBW_Info& weights, double gamma);

TAutoThresholdResult ChooseThreshold(const std::vector<int64_t>& bins, const TBW_Info& weights,
                                     TThresholdMethod method, const TGammaScale* scale) {
    TAutoThresholdResult result;
    if (scale) {
        result.CorrectedLevel = FindThreshold(method, scale->Rebin(bins));
        result.Level = scale->RawThreshold(*result.CorrectedLevel);
    } else {
        result.Level = FindThreshold(method, bins);
    }
    result.BarPosition = ThresholdBarPosition(weights, result.Level);
    return result;
}

} // namespace

std::vector<int64_t> SkyHistogram(const TGrid& grid, const TBitmap& colourImage,
                                  const TBW_Info& weights, const TPixelMask* mask) {
    THistogramCounter counter(weights);
    const TGridLoc loc = grid.GetGridLoc();
    ForEachSpan(loc, colourImage, TCircleSpans::OnImage,
                [&](int64_t dy, int64_t first, int64_t last, const uint8_t* p) {
                    ForEachUnmaskedRun(mask, loc.CenterX, loc.CenterY + dy, first, last, p,
                                       [&](int64_t from, int64_t to, const uint8_t* run) {
                                           counter.Add(run, to - from + 1);
                                       });
                });
    return counter.Bins();
}

std::vector<int64_t> SkyHistogram(const TGrid& grid, const TSampleImage& samples,
                                  const TBW_Info& weights, const TPixelMask* mask) {
    const TSampleFormat& format = samples.Format;
    const std::vector<int> channels = WeightedSampleChannels(weights, format);
    const int64_t channelCount = format.Channels;
    const TGridLoc loc = grid.GetGridLoc();
    // The circle's pixels on the image that are not masked, run by run.
    const auto forEachRun = [&](auto visit) {
        ForEachSpan(loc, TSampleRowsView{samples}, TCircleSpans::OnImage,
                    [&](int64_t dy, int64_t first, int64_t last, const uint16_t* p) {
                        ForEachUnmaskedRun(mask, loc.CenterX, loc.CenterY + dy, first, last, p,
                                           visit, channelCount);
                    });
    };
    std::vector<int64_t> bins;
    if (ByOneSample(format, channels)) {
        const std::vector<int> table = SampleLevelTable(weights, format, channels);
        std::vector<int64_t> counts(table.size(), 0);
        const size_t c = channels.empty() ? 0 : size_t(channels[0]);
        forEachRun([&](int64_t first, int64_t last, const uint16_t* p) {
            for (int64_t dx = first; dx <= last; ++dx, p += channelCount)
                ++counts[p[c]];
        });
        bins.assign(size_t(table.back()) + 1, 0);
        for (size_t v = 0; v < counts.size(); ++v)
            bins[size_t(table[v])] += counts[v];
        return bins;
    }
    // The sum grows with each sample (no weight is negative): white has the
    // highest level.
    const uint16_t top = uint16_t(format.MaxValue);
    bins.assign(size_t(SampleLevelOf(weights, top, top, top)) + 1, 0);
    forEachRun([&](int64_t first, int64_t last, const uint16_t* p) {
        for (int64_t dx = first; dx <= last; ++dx, p += 3)
            ++bins[size_t(SampleLevelOf(weights, p[0], p[1], p[2]))];
    });
    return bins;
}

int TGammaScale::RawThreshold(int corrected) const {
    int raw = Low;
    for (int v = Low; v <= High; ++v)
        if (Corrected[size_t(v)] <= corrected)
            raw = v;
    return raw;
}

std::vector<int64_t> TGammaScale::Rebin(const std::vector<int64_t>& bins) const {
    std::vector<int64_t> rebinned(size_t(Scale) + 1, 0);
    for (size_t v = 0; v < bins.size(); ++v)
        if (bins[v] > 0 && int(v) >= Low && int(v) <= High)
            rebinned[size_t(Corrected[v])] += bins[v];
    return rebinned;
}

namespace {

void CheckGamma(const std::vector<int>& channels, double gamma) {
    if (channels.size() != 1)
        throw ECanopyError("gamma correction needs exactly one non-zero weight (one channel)");
    if (!(gamma > 0.0 && std::isfinite(gamma)))
        throw ECanopyError("gamma must be a number above 0");
}

// Corrected from Low, High and Scale; Low < 0 when the image has no pixel.
// Safe for any finite gamma above 0.
void FillGammaScale(TGammaScale& scale, double gamma) {
    if (scale.Low < 0 || scale.Low == scale.High)
        throw ECanopyError("gamma correction: the image has a single value, no contrast to "
                           "correct");
    scale.Corrected.assign(size_t(scale.High) + 1, 0);
    const double range = double(scale.High - scale.Low);
    auto g = [&](double v) { return range * std::pow(v / range, gamma); };
    const double gLow = g(scale.Low);
    const double gHigh = g(scale.High);
    const double top = double(scale.Scale);
    // The quotient as written, where its powers stay finite and apart; a
    // gamma far from 1 overflows them or rounds them together.
    const bool direct = std::isfinite(gHigh) && gHigh - gLow > gHigh * 1e-9;
    for (int v = scale.Low; v <= scale.High; ++v) {
        const double share = direct ? (top * (g(v) - gLow)) / (gHigh - gLow)
                                    : top * GammaShare(v, scale.Low, scale.High, gamma);
        scale.Corrected[size_t(v)] = int(std::nearbyint(std::clamp(share, 0.0, top)));
    }
}

} // namespace

TGammaScale GammaScale(const TBitmap& colourImage, const TBW_Info& weights, double gamma) {
    const size_t channel = GammaChannel(weights, gamma);
    // The level grows with the byte (the weight is positive), so the smallest
    // and largest byte give m and M.
    TChannelExtremes extremes;
    extremes.Add(colourImage, channel, 0, colourImage.Height() - 1);
    return GammaScaleOf(extremes, weights, gamma);
}

namespace {

TGammaScale GammaScaleOf(const TChannelExtremes& extremes, const TBW_Info& weights, double gamma) {
    const std::vector<int> channels = WeightedChannels(weights);
    const std::vector<int> table = LevelTable(weights, channels);
    std::array<bool, 256> present{};
    if (extremes.Any)
        present[extremes.Low] = present[extremes.High] = true;
    TGammaScale scale;
    scale.Low = -1;
    for (size_t b = 0; b < 256; ++b) {
        if (!present[b])
            continue;
        if (scale.Low < 0 || table[b] < scale.Low)
            scale.Low = table[b];
        scale.High = std::max(scale.High, table[b]);
    }
    FillGammaScale(scale, gamma);
    return scale;
}

} // namespace

TGammaScale GammaScale(const TSampleImage& samples, const TBW_Info& weights, double gamma) {
    const TSampleFormat& format = samples.Format;
    const std::vector<int> channels = WeightedSampleChannels(weights, format);
    CheckGamma(channels, gamma);
    const std::vector<int> table = SampleLevelTable(weights, format, channels);
    // The level grows with the sample, so the smallest and largest sample
    // over the whole image give m and M.
    const size_t c = size_t(channels[0]);
    const size_t step = size_t(format.Channels);
    uint16_t low = uint16_t(format.MaxValue);
    uint16_t high = 0;
    for (size_t i = c; i < samples.Values.size(); i += step) {
        low = std::min(low, samples.Values[i]);
        high = std::max(high, samples.Values[i]);
    }
    TGammaScale scale;
    scale.Scale = format.MaxValue;
    scale.Low = samples.Values.empty() ? -1 : table[low];
    scale.High = samples.Values.empty() ? 0 : table[high];
    FillGammaScale(scale, gamma);
    return scale;
}

int ThresholdBarPosition(const TBW_Info& weights, int level) {
    for (int p = 0; p <= 1000; ++p) {
        TBW_Info params;
        params.SetValues(p / 1000.0, weights.GetRedWeight(), weights.GetGreenWeight(),
                         weights.GetBlueWeight());
        if (ThresholdLevel(params) == double(level))
            return p;
    }
    throw ECanopyError("no position of the threshold bar gives the threshold level " +
                       std::to_string(level) + " with these weights");
}

TAutoThresholdResult AutoThreshold(const TGrid& grid, const TBitmap& colourImage,
                                   const TBW_Info& weights, TThresholdMethod method,
                                   std::optional<double> gamma, const TPixelMask* mask) {
    const std::vector<int64_t> bins = SkyHistogram(grid, colourImage, weights, mask);
    if (!gamma)
        return ChooseThreshold(bins, weights, method, nullptr);
    const TGammaScale scale = GammaScale(colourImage, weights, *gamma);
    return ChooseThreshold(bins, weights, method, &scale);
}

struct TSkyHistogramRows::TState {
    TGridLoc Loc;
    THistogramCounter Counter;
    std::optional<size_t> GammaChannel;
    TChannelExtremes Extremes;
    TImageRows Image;
    int RowsDone = 0;
};

namespace {

bool SameLoc(const TGridLoc& a, const TGridLoc& b) {
    return a.CenterX == b.CenterX && a.CenterY == b.CenterY && a.Radius == b.Radius &&
           std::bit_cast<uint64_t>(a.North) == std::bit_cast<uint64_t>(b.North);
}

} // namespace

TSkyHistogramRows::TSkyHistogramRows() = default;
TSkyHistogramRows::~TSkyHistogramRows() = default;

bool TSkyHistogramRows::Reset(const TGridLoc& loc, const TBW_Info& weights,
                              std::optional<double> gamma) {
    State.reset();
    Weights = weights;
    Gamma = gamma;
    try {
        std::optional<size_t> channel;
        if (gamma)
            channel = GammaChannel(weights, *gamma);
        State =
            std::make_unique<TState>(TState{loc, THistogramCounter(weights), channel, {}, {}, 0});
    } catch (const ECanopyError&) {
        return false; // left to AutoThreshold after the decode, which says why
    }
    return true;
}

void TSkyHistogramRows::Start(const TImageRows& image) {
    if (!State)
        return;
    State->Image = image;
    State->RowsDone = 0;
    State->Extremes = TChannelExtremes();
    State->Counter.Clear();
}

void TSkyHistogramRows::Rows(int first, int count) {
    if (!State || count <= 0)
        return;
    TState& state = *State;
    const int last = first + count - 1;
    ForEachSpanInRows(state.Loc, state.Image, TCircleSpans::OnImage, first, last,
                      [&](int64_t, int64_t dxFirst, int64_t dxLast, const uint8_t* p) {
                          state.Counter.Add(p, dxLast - dxFirst + 1);
                      });
    if (state.GammaChannel)
        state.Extremes.Add(state.Image, *state.GammaChannel, first, last);
    state.RowsDone = last + 1;
}

std::optional<TAutoThresholdResult> TSkyHistogramRows::Choose(const TGrid& grid,
                                                              const TBitmap& colourImage,
                                                              TThresholdMethod method) const {
    // Only what was gathered from this very image under this web counts.
    if (!State || State->RowsDone != colourImage.Height() ||
        State->Image.Height() != colourImage.Height() ||
        State->Image.Width() != colourImage.Width() || colourImage.Empty() ||
        State->Image.First != colourImage.ScanLine(0) || !SameLoc(State->Loc, grid.GetGridLoc()))
        return std::nullopt;
    const std::vector<int64_t> bins = State->Counter.Bins();
    if (!Gamma)
        return ChooseThreshold(bins, Weights, method, nullptr);
    const TGammaScale scale = GammaScaleOf(State->Extremes, Weights, *Gamma);
    return ChooseThreshold(bins, Weights, method, &scale);
}

namespace {

// The smallest bar position whose level on the scale is level, if any.
std::optional<int> BarPositionOnScale(const TBW_Info& weights, int maxValue, int level) {
    for (int p = 0; p <= 1000; ++p) {
        TBW_Info params;
        params.SetValues(p / 1000.0, weights.GetRedWeight(), weights.GetGreenWeight(),
                         weights.GetBlueWeight());
        if (ThresholdLevelOnScale(params, maxValue) == double(level))
            return p;
    }
    return std::nullopt;
}

// The threshold of fewest decimals, 4 to 9, whose level on the scale is level.
void KeepLevelBetweenPositions(const TBW_Info& weights, int maxValue,
                               TAutoThresholdResult& result) {
    const double sum =
        (weights.GetRedWeight() + weights.GetGreenWeight()) + weights.GetBlueWeight();
    const double middle = (result.Level + 0.5) / (sum * maxValue);
    for (int decimals = 4; decimals <= 9; ++decimals) {
        const double threshold = StrToFloat(FormatFixed(middle, decimals, '.'), '.');
        TBW_Info params;
        params.SetValues(threshold, weights.GetRedWeight(), weights.GetGreenWeight(),
                         weights.GetBlueWeight());
        if (ThresholdLevelOnScale(params, maxValue) == double(result.Level)) {
            result.LevelThreshold = threshold;
            result.ThresholdDecimals = decimals;
            result.BarPosition = std::clamp(int(std::lround(threshold * 1000.0)), 0, 1000);
            return;
        }
    }
    throw ECanopyError("no threshold gives the threshold level " + std::to_string(result.Level) +
                       " with these weights");
}

} // namespace

TAutoThresholdResult AutoThreshold(const TGrid& grid, const TSampleImage& samples,
                                   const TBW_Info& weights, TThresholdMethod method,
                                   std::optional<double> gamma, bool linear,
                                   const TPixelMask* mask) {
    const std::vector<int64_t> bins = SkyHistogram(grid, samples, weights, mask);
    const int levelsPerStep = samples.Format.MaxValue / 255;
    TAutoThresholdResult result;
    if (gamma && !linear) {
        const TGammaScale scale = GammaScale(samples, weights, *gamma);
        result.CorrectedLevel = FindThresholdOnScale(method, scale.Rebin(bins), levelsPerStep);
        result.Level = scale.RawThreshold(*result.CorrectedLevel);
    } else {
        result.GammaSkipped = gamma.has_value();
        result.Level = FindThresholdOnScale(method, bins, levelsPerStep);
    }
    const int maxValue = samples.Format.MaxValue;
    if (const std::optional<int> position = BarPositionOnScale(weights, maxValue, result.Level))
        result.BarPosition = *position;
    else
        KeepLevelBetweenPositions(weights, maxValue, result);
    return result;
}

} // namespace zv
