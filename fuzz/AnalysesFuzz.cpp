// SPDX-License-Identifier: MIT
// Any bytes as an analysis: a small image, weights, a web, a gamma, rings,
// segments and a lens, taken from the bytes as they come (any double, NaN
// and infinities too). The analyses either give their figures or throw
// ECanopyError (the image circle ENoImageCircle); nothing else may happen,
// and where a result has a known shape it is checked: the gamma scale stays
// within 0..255 and in order, every black/white pixel is the rule's, the fast
// zone counts equal the exact ones.

#include "canopy/CanopyAnalysis.h"
#include "canopy/CanopyError.h"
#include "image/BWImage.h"
#include "image/ImageCircle.h"
#include "image/SkyClassifier.h"
#include "platform/Bitmap.h"
#include "web/uGrid.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The bytes read as values in turn; zeros once they run out.
class TByteReader {
public:
    TByteReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

    template <typename T> T Take() {
        T value{};
        const size_t n = std::min(sizeof(T), Size - Used);
        std::memcpy(&value, Data + Used, n);
        Used += n;
        return value;
    }
    // A byte's worth of choice below count.
    int Choice(int count) { return Take<uint8_t>() % count; }
    size_t Left() const { return Size - Used; }
    const uint8_t* Next() const { return Data + Used; }

private:
    const uint8_t* Data;
    size_t Size;
    size_t Used = 0;
};

// A double as the bytes give it, or one of the values that the options
// let through most often.
double TakeDouble(TByteReader& in) {
    switch (in.Choice(4)) {
    case 0:
        return in.Take<double>();
    case 1:
        return in.Take<int8_t>() / 4.0;
    case 2:
        return in.Take<uint8_t>() / 255.0;
    default:
        return in.Take<int16_t>() / 100.0;
    }
}

void Check(bool holds) {
    if (!holds)
        std::abort();
}

zv::TZoneSet TakeZones(TByteReader& in) {
    const int segments = in.Take<int8_t>();
    if (in.Choice(4) == 0)
        return zv::Lai2000Rings(segments);
    const double start = TakeDouble(in);
    const double end = TakeDouble(in) * 90.0;
    return zv::EqualRings(start, end, in.Take<int8_t>(), segments);
}

zv::TLensFunction TakeLens(TByteReader& in) {
    const int count = in.Choice(7); // 0: the web's projection, 6: too many
    if (count == 0)
        return zv::TLensFunction();
    const zv::TLensVariable variable =
        in.Choice(2) ? zv::TLensVariable::Relative : zv::TLensVariable::Radians;
    std::vector<double> coefficients;
    for (int i = 0; i < count; ++i)
        coefficients.push_back(TakeDouble(in));
    return zv::TLensFunction::Polynomial(variable, coefficients);
}

void CheckGammaScale(const zv::TBitmap& image, const zv::TBW_Info& weights, double gamma) {
    const zv::TGammaScale scale = zv::GammaScale(image, weights, gamma);
    Check(scale.Low < scale.High && size_t(scale.High) + 1 == scale.Corrected.size());
    for (int v = 0; v <= scale.High; ++v) {
        Check(scale.Corrected[size_t(v)] >= 0 && scale.Corrected[size_t(v)] <= 255);
        Check(v <= scale.Low || scale.Corrected[size_t(v)] >= scale.Corrected[size_t(v) - 1]);
    }
    Check(scale.Corrected[size_t(scale.Low)] == 0 && scale.Corrected[size_t(scale.High)] == 255);
}

// The settings come first, so that short inputs already vary them; the
// pixels are the bytes left, repeated to fill the image.
void Analyse(TByteReader& in) {
    const int width = 1 + in.Choice(48);
    const int height = 1 + in.Choice(48);
    zv::TGrid grid;
    grid.SetLensType(in.Choice(3));
    grid.SetGridLoc({in.Take<int8_t>() + width / 2, in.Take<int8_t>() + height / 2,
                     int32_t(in.Take<uint8_t>()) % 80, TakeDouble(in) * 360.0});
    zv::TBW_Info weights;
    weights.SetValues(in.Take<uint8_t>() / 255.0, TakeDouble(in), TakeDouble(in), TakeDouble(in));
    const std::optional<double> gamma =
        in.Choice(2) ? std::optional<double>(TakeDouble(in)) : std::nullopt;
    const zv::TThresholdMethod method = zv::TThresholdMethod(in.Choice(3));
    std::optional<zv::TZoneSet> zones;
    std::optional<zv::TLensFunction> lens;
    try {
        zones = TakeZones(in);
        lens = TakeLens(in);
    } catch (const zv::ECanopyError&) {
    }

    zv::TBitmap image(width, height);
    const size_t left = in.Left();
    const uint8_t* pixels = in.Next();
    size_t next = 0;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.ScanLine(y);
        for (int x = 0; x < width * 3; ++x, ++next)
            row[x] = left > 0 ? uint8_t(pixels[next % left] + next / left) : uint8_t(next);
    }

    try {
        if (gamma)
            CheckGammaScale(image, weights, *gamma);
    } catch (const zv::ECanopyError&) {
    }
    zv::TBW_Info used = weights;
    try {
        const zv::TAutoThresholdResult threshold =
            zv::AutoThreshold(grid, image, weights, method, gamma);
        Check(threshold.BarPosition >= 0 && threshold.BarPosition <= 1000);
        used.SetValues(threshold.Threshold(), weights.GetRedWeight(), weights.GetGreenWeight(),
                       weights.GetBlueWeight());
    } catch (const zv::ECanopyError&) {
    }

    // The black/white image as the photograph keeps it, and the same pixels
    // three bytes each for the exact zone counts; every pixel is the rule's.
    const zv::TSkyClassifier classifier(used);
    zv::TBWImage bwImage;
    zv::ClassifyBW(image, classifier, bwImage);
    zv::TBitmap bw(width, height);
    std::vector<uint8_t> bytes(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = image.ScanLine(y);
        classifier.ClassifyRowToBytes(pixel, bytes.data(), width);
        uint8_t* wide = bw.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 3, wide += 3) {
            Check(bytes[size_t(x)] ==
                  (classifier.IsSkyDirect(pixel[0], pixel[1], pixel[2]) ? 255 : 0));
            wide[0] = wide[1] = wide[2] = bytes[size_t(x)];
        }
    }
    if (zones && lens) {
        try {
            const zv::TZoneCounts exact = zv::CountZonesDirect(grid, bw, *zones, *lens);
            for (const zv::TZoneCounts& fast : {zv::CountZones(grid, bw, *zones, *lens),
                                                zv::CountZones(grid, bwImage, *zones, *lens)})
                Check(fast.Pixels == exact.Pixels && fast.Sky == exact.Sky);
            zv::AnalyseCanopy(grid, bwImage, *zones, *lens);
        } catch (const zv::ECanopyError&) {
        }
    }

    try {
        zv::FindImageCircle(image);
    } catch (const zv::ENoImageCircle&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TByteReader in(data, size);
    Analyse(in);
    return 0;
}
