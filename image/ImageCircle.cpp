// SPDX-License-Identifier: MIT
#include "image/ImageCircle.h"

#include "image/CircleGeometry.h"
#include "image/RimEnvelope.h"
#include "image/RimRays.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

namespace zv {

namespace {

constexpr int kRays = kRimRays;
constexpr int kLevels = 3 * 255 + 1; // brightness is the sum of the three bytes
// A rim point needs this many pixels in a row above the threshold, so that a
// lone bright speck in the surround does not count.
constexpr int kRun = 3;
// The least rise above the surround that counts as light, whatever the scene:
// twelve levels a channel, above the noise and the soft edge of most rims.
constexpr int kMinRise = 36;
// A rim point this close to a circle lies on it.
constexpr double kNear = 2.0;

// The rim points of one photograph: one per ray at most. Kept in fixed
// arrays so that a batch run allocates nothing per photograph.
struct TRim {
    std::array<TRimPoint, kRays> Points;
    std::array<double, kRays> Along; // distance from the rays' origin
    std::array<int, kRays> Ray;
    int Count = 0;
};

// The rays over a bitmap in memory.
class TBitmapRays {
public:
    explicit TBitmapRays(const TBitmap& image)
        : Geometry(image.Width(), image.Height()), Width(image.Width()), Height(image.Height()),
          Image(image) {}

    const TRayGeometry Geometry;
    const int Width, Height;

    double Length(int i) const { return Geometry.Length(i); }
    int Brightness(int i, double t) const {
        const uint8_t* p =
            Image.ScanLine(Geometry.PixelY(i, t)) + size_t(Geometry.PixelX(i, t)) * 3;
        return p[0] + p[1] + p[2];
    }
    TRimPoint At(int i, double t) const { return Geometry.At(i, t); }

private:
    const TBitmap& Image;
};

// The rays as kept from a full-size picture's rows.
class TKeptRays {
public:
    explicit TKeptRays(const TRimRays& rays)
        : Width(rays.Rays().Width), Height(rays.Rays().Height), Rays(rays) {}

    const int Width, Height;

    double Length(int i) const { return Rays.Rays().Length(i); }
    int Brightness(int i, double t) const { return Rays.Brightness(i, t); }
    TRimPoint At(int i, double t) const { return Rays.Rays().At(i, t); }

private:
    const TRimRays& Rays;
};

using THistogram = std::array<int, kLevels>;

int Percentile(const THistogram& histogram, int total, double fraction) {
    const int wanted = std::max(1, int(total * fraction));
    int seen = 0;
    for (int level = 0; level < kLevels; ++level) {
        seen += histogram[level];
        if (seen >= wanted)
            return level;
    }
    return kLevels - 1;
}

// Where, walking in from the frame along ray i, the brightness first rises
// above threshold for kRun pixels: the crossing between the last dark pixel
// and the first light one. Negative when the ray starts in the light or
// never finds it.
template <typename TRays> double RimOnRay(const TRays& rays, int i, int threshold) {
    const double length = rays.Length(i);
    if (rays.Brightness(i, length) > threshold)
        return -1.0;
    const double start = std::floor(length);
    // Every run of kRun light pixels holds one of every kRun-th pixel, so the
    // walk reads only those (a large photograph's rows are far apart in
    // memory) and searches the pixels around a light one.
    for (double coarse = start; coarse >= 0; coarse -= kRun) {
        if (rays.Brightness(i, coarse) <= threshold)
            continue;
        const double from = std::min(start, coarse + kRun - 1);
        int previous = rays.Brightness(i, std::min(length, from + 1));
        int run = 0;
        double crossing = -1.0;
        for (double t = from; t >= std::max(0.0, coarse - kRun - 1); t -= 1.0) {
            const int level = rays.Brightness(i, t);
            if (level > threshold) {
                if (run == 0)
                    crossing = t + 1.0 - double(threshold - previous) / double(level - previous);
                if (++run == kRun)
                    return crossing;
            } else if (t < coarse) {
                break; // the light pixel at coarse began no run
            } else {
                run = 0;
            }
            previous = level;
        }
    }
    return -1.0;
}

// The rim points on rays 0..kRays-1 where the walk in from the frame finds
// light above threshold.
template <typename TRays> void FindRim(const TRays& rays, int threshold, TRim& rim) {
    rim.Count = 0;
    for (int i = 0; i < kRays; ++i) {
        const double t = RimOnRay(rays, i, threshold);
        if (t > 0) {
            rim.Points[rim.Count] = rays.At(i, t);
            rim.Along[rim.Count] = t;
            rim.Ray[rim.Count++] = i;
        }
    }
}

// A clear rim: the circle through three rim points a third of a turn apart
// that most other rim points lie on, then least squares over those points.
// None unless most rim points lie on it, close to it, all round it.
std::optional<TImageCircle> FitClearRim(const TRim& rim, double minRadius) {
    int best = 0;
    TImageCircle start;
    for (int k = 0; k + 2 * rim.Count / 3 < rim.Count; ++k) {
        const std::optional<TImageCircle> candidate = ThroughThree(
            rim.Points[k], rim.Points[k + rim.Count / 3], rim.Points[k + 2 * rim.Count / 3]);
        if (!candidate)
            continue;
        int near = 0;
        for (int j = 0; j < rim.Count; ++j)
            near += std::abs(Residual(rim.Points[j], *candidate)) <= kNear;
        if (near > best) {
            best = near;
            start = *candidate;
        }
    }
    if (best == 0)
        return std::nullopt;
    std::array<bool, kRays> use;
    const std::optional<TImageCircle> refined = Refine(
        std::span(rim.Points).first(rim.Count), kNear, start, std::span(use).first(rim.Count));
    if (!refined)
        return std::nullopt;
    const TImageCircle& circle = *refined;
    int kept = 0;
    double squares = 0;
    std::array<bool, 4> quadrants{};
    for (int k = 0; k < rim.Count; ++k) {
        if (!use[k])
            continue;
        ++kept;
        const double e = Residual(rim.Points[k], circle);
        squares += e * e;
        const TRimPoint& p = rim.Points[k];
        quadrants[(p.X >= circle.CenterX ? 1 : 0) + (p.Y >= circle.CenterY ? 2 : 0)] = true;
    }
    const double rms = std::sqrt(squares / std::max(1, kept));
    const bool allRound = std::count(quadrants.begin(), quadrants.end(), true) == 4;
    if (kept >= rim.Count / 2 && allRound && rms <= std::max(1.5, 0.01 * circle.Radius) &&
        circle.Radius >= minRadius)
        return circle;
    return std::nullopt;
}

template <typename TRays> TImageCircle FindCircle(const TRays& rays) {
    if (rays.Width < 16 || rays.Height < 16)
        throw ENoImageCircle("no image circle: the image is too small");

    // The surround's level from where the rays meet the frame, the scene's
    // from the inner part of the picture.
    THistogram edge{}, inner{};
    int innerCount = 0;
    for (int i = 0; i < kRays; ++i) {
        const double length = rays.Length(i);
        ++edge[rays.Brightness(i, length)];
        if (i % 4 == 0) // a sample of the scene is enough
            for (double t = 0; t < 0.4 * length; t += 8.0, ++innerCount)
                ++inner[rays.Brightness(i, t)];
    }
    const int surround = Percentile(edge, kRays, 0.25);
    const int scene = Percentile(inner, innerCount, 0.9); // the sky's level
    const int threshold = surround + kMinRise;
    if (scene <= threshold)
        throw ENoImageCircle("no image circle: no dark surround, the photograph looks full-frame",
                             true);

    TRim rim;
    FindRim(rays, threshold, rim);
    if (rim.Count < kRays / 4)
        throw ENoImageCircle("no image circle: no dark surround around most of the frame, "
                             "the photograph looks full-frame",
                             true);
    const double minRadius = std::min(rays.Width, rays.Height) / 8.0;
    if (const std::optional<TImageCircle> circle = FitClearRim(rim, minRadius))
        return *circle;

    // A rim hidden in places or soft: the outer edge of the light where it
    // reaches the rim.
    TRimEnvelope envelope;
    FindRimEnvelope(std::span(rim.Points).first(rim.Count), std::span(rim.Along).first(rim.Count),
                    std::span(rim.Ray).first(rim.Count), kRays, envelope);
    if (const std::optional<TImageCircle> circle =
            FitRimEnvelope(envelope, minRadius, std::hypot(rays.Width, rays.Height) / 2))
        return *circle;
    // The picture reaches the frame itself along many rays: a circular
    // fisheye's frame is dark nearly all round, a cut circle's at its sides.
    int lit = 0;
    for (int i = 0; i < kRays; ++i)
        lit += rays.Brightness(i, rays.Length(i)) > threshold;
    if (lit >= kRays / 4)
        throw ENoImageCircle("no image circle: the picture reaches the frame along much of it, "
                             "the photograph looks full-frame",
                             true);
    throw ENoImageCircle("no image circle: the rim of the picture is not a clear circle");
}

} // namespace

int32_t FullFrameRadius(int64_t width, int64_t height) {
    return int32_t(std::lround(std::hypot(double(width) / 2.0, double(height) / 2.0))) - 2;
}

TImageCircle FindImageCircle(const TBitmap& image) {
    return FindCircle(TBitmapRays(image));
}

TImageCircle FindImageCircle(const TRimRays& rays) {
    return FindCircle(TKeptRays(rays));
}

} // namespace zv
