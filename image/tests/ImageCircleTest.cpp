// SPDX-License-Identifier: MIT
#include "image/ImageCircle.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>

namespace zv {
namespace {

// A gray photograph: pixel (x, y) gets level(x, y, noise), noise a fresh
// pseudo-random number for every pixel.
using TLevel = std::function<uint8_t(int x, int y, uint32_t noise)>;
std::unique_ptr<TBitmap> Paint(int width, int height, uint32_t seed, const TLevel& level) {
    auto image = std::make_unique<TBitmap>(width, height);
    uint32_t noise = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            std::memset(image->ScanLine(y) + size_t(x) * 3, level(x, y, noise), 3);
        }
    return image;
}

// A fisheye-like photograph: a noisy black surround and, inside the circle,
// sky broken by dark canopy; a black tree at the horizon hides the rim over
// a sixth of the turn, as real horizons do.
std::unique_ptr<TBitmap> Fisheye(int width, int height, double cx, double cy, double r) {
    return Paint(width, height, 7, [=](int x, int y, uint32_t noise) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r)
            return uint8_t(noise >> 30); // 0..3
        const double bearing = std::atan2(y - cy, x - cx);
        const bool canopy = std::sin(x * 0.11) * std::cos(y * 0.07) > 0.4;
        const bool horizonTree = d > 0.8 * r && bearing > 0.5 && bearing < 1.55;
        return horizonTree ? uint8_t(0) : canopy ? uint8_t(20) : uint8_t(180 + (noise >> 27));
    });
}

// How a forest's edge hides the rim: dark canopy, brighter than the surround
// but below any sky, stands up to a third of the radius high at the horizon,
// except in gaps of 3 degrees every GapEvery degrees where the sky reaches
// the rim, and none from 200 to 320 degrees: the rim is hidden over a third
// of the turn.
struct THorizon {
    double GapEvery = 10;
    // The sky fades into the surround over that many pixels at the rim, as a
    // vignetted rim does.
    double Softness = 0;
};

std::unique_ptr<TBitmap> RaggedHorizon(int width, int height, double cx, double cy, double r,
                                       const THorizon& horizon) {
    return Paint(width, height, 11, [=](int x, int y, uint32_t noise) {
        const uint8_t surround = uint8_t(noise >> 30); // 0..3
        const double d = std::hypot(x - cx, y - cy);
        if (d > r)
            return surround;
        const double degrees = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi + 180;
        const bool gap =
            std::fmod(degrees, horizon.GapEvery) < 3.0 && (degrees < 200 || degrees >= 320);
        const double treeTop = r * (0.7 + 0.2 * std::abs(std::sin(degrees * 0.13)));
        if (!gap && d > treeTop)
            return uint8_t(8);
        const double fade = horizon.Softness > 0 ? std::min(1.0, (r - d) / horizon.Softness) : 1.0;
        return uint8_t(std::max(double(surround), 200 * fade));
    });
}

// Light where inside(x, y) holds, x and y from the image centre, on black.
std::unique_ptr<TBitmap> Shape(int width, int height,
                               const std::function<bool(double, double)>& inside) {
    return Paint(width, height, 1, [=](int x, int y, uint32_t) {
        return inside(x - width / 2.0, y - height / 2.0) ? uint8_t(200) : uint8_t(0);
    });
}

struct TCircleCase {
    int Width, Height;
    double CenterX, CenterY, Radius;
};

class ImageCircleFound : public ::testing::TestWithParam<TCircleCase> {};

TEST_P(ImageCircleFound, WithinAPixel) {
    const TCircleCase c = GetParam();
    const auto image = Fisheye(c.Width, c.Height, c.CenterX, c.CenterY, c.Radius);
    const TImageCircle found = FindImageCircle(*image);
    EXPECT_NEAR(found.CenterX, c.CenterX, 1.0);
    EXPECT_NEAR(found.CenterY, c.CenterY, 1.0);
    EXPECT_NEAR(found.Radius, c.Radius, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Circles, ImageCircleFound,
                         ::testing::Values(TCircleCase{400, 300, 199.5, 149.5, 120},
                                           TCircleCase{400, 300, 214.0, 140.0, 101.5},
                                           TCircleCase{300, 420, 150.0, 215.0, 140},
                                           // cut by the frame's top and bottom
                                           TCircleCase{500, 300, 250.0, 150.0, 170}));

struct THiddenCase {
    int Width, Height;
    double CenterX, CenterY, Radius;
    THorizon Horizon;
};

class HiddenRimFound : public ::testing::TestWithParam<THiddenCase> {};

TEST_P(HiddenRimFound, WithinAPixel) {
    const THiddenCase c = GetParam();
    const auto image = RaggedHorizon(c.Width, c.Height, c.CenterX, c.CenterY, c.Radius, c.Horizon);
    const TImageCircle found = FindImageCircle(*image);
    EXPECT_NEAR(found.CenterX, c.CenterX, 1.0);
    EXPECT_NEAR(found.CenterY, c.CenterY, 1.0);
    EXPECT_NEAR(found.Radius, c.Radius, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Horizons, HiddenRimFound,
                         ::testing::Values(THiddenCase{400, 300, 199.5, 149.5, 130, {}},
                                           THiddenCase{640, 480, 330.0, 236.0, 210, {}},
                                           THiddenCase{
                                               640, 480, 318.0, 244.0, 220, {.Softness = 6}}));

TEST(ImageCircle, NoCircleGivesItsReason) {
    // Each with whether the reason says it looks full-frame.
    const std::pair<std::function<std::unique_ptr<TBitmap>()>, bool> photographs[] = {
        // full-frame: canopy and sky up to the frame
        {[] { return Fisheye(400, 300, 200, 150, 400); }, true},
        // full-frame with dark canopy along the left half of the frame
        {[] { return Shape(400, 300, [](double x, double) { return x > -20; }); }, true},
        // all dark
        {[] {
             auto image = std::make_unique<TBitmap>(400, 300);
             for (int y = 0; y < 300; ++y)
                 std::memset(image->ScanLine(y), 2, 400 * 3);
             return image;
         },
         true},
        // a light square on a dark surround
        {[] {
             auto image = std::make_unique<TBitmap>(400, 300);
             for (int y = 0; y < 300; ++y) {
                 std::memset(image->ScanLine(y), 0, 400 * 3);
                 if (y >= 50 && y < 250)
                     std::memset(image->ScanLine(y) + 100 * 3, 200, 200 * 3);
             }
             return image;
         },
         false},
        // a light hexagon: its corners lie on a circle, its sides inside it
        {[] {
             return Shape(400, 300, [](double x, double y) {
                 const double a = std::atan2(y, x), sixth = std::numbers::pi / 3;
                 const double toCorner = a - sixth * std::round(a / sixth);
                 return std::hypot(x, y) * std::cos(toCorner) <= 120 * std::cos(sixth / 2);
             });
         },
         false},
        // the rim seen in a few directions only
        {[] { return RaggedHorizon(400, 300, 199.5, 149.5, 130, {.GapEvery = 60}); }, false},
        // light reaching the rim on one side only: nothing pins the rest
        {[] {
             return Shape(400, 300, [](double x, double y) {
                 return std::hypot(x, y) <= (x > 0 ? 120 : 80);
             });
         },
         false},
        {[] { return std::make_unique<TBitmap>(8, 8); }, false},
    };
    for (const auto& [make, fullFrame] : photographs) {
        const auto image = make();
        try {
            FindImageCircle(*image);
            ADD_FAILURE() << "a circle was found";
        } catch (const ENoImageCircle& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
            EXPECT_EQ(e.LooksFullFrame(), fullFrame) << e.what();
        }
    }
}

} // namespace
} // namespace zv
