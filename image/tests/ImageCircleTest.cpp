// SPDX-License-Identifier: MIT
#include "image/ImageCircle.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace zv {
namespace {

// A fisheye-like photograph: a noisy black surround and, inside the circle,
// sky broken by dark canopy; a black tree at the horizon hides the rim over
// a sixth of the turn, as real horizons do.
std::unique_ptr<TBitmap> Fisheye(int width, int height, double cx, double cy, double r) {
    auto image = std::make_unique<TBitmap>(width, height);
    uint32_t noise = 7;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double d = std::hypot(x - cx, y - cy);
            const double bearing = std::atan2(y - cy, x - cx);
            uint8_t level = uint8_t(noise >> 30); // 0..3
            if (d <= r) {
                const bool canopy = std::sin(x * 0.11) * std::cos(y * 0.07) > 0.4;
                const bool horizonTree = d > 0.8 * r && bearing > 0.5 && bearing < 1.55;
                level = horizonTree ? 0 : canopy ? 20 : uint8_t(180 + (noise >> 27));
            }
            std::memset(row + size_t(x) * 3, level, 3);
        }
    }
    return image;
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

TEST(ImageCircle, NoCircleGivesItsReason) {
    const std::function<std::unique_ptr<TBitmap>()> photographs[] = {
        // full-frame: canopy and sky up to the frame
        [] { return Fisheye(400, 300, 200, 150, 400); },
        // all dark
        [] {
            auto image = std::make_unique<TBitmap>(400, 300);
            for (int y = 0; y < 300; ++y)
                std::memset(image->ScanLine(y), 2, 400 * 3);
            return image;
        },
        // a light square on a dark surround
        [] {
            auto image = std::make_unique<TBitmap>(400, 300);
            for (int y = 0; y < 300; ++y) {
                std::memset(image->ScanLine(y), 0, 400 * 3);
                if (y >= 50 && y < 250)
                    std::memset(image->ScanLine(y) + 100 * 3, 200, 200 * 3);
            }
            return image;
        },
        [] { return std::make_unique<TBitmap>(8, 8); },
    };
    for (const auto& make : photographs) {
        const auto image = make();
        try {
            FindImageCircle(*image);
            ADD_FAILURE() << "a circle was found";
        } catch (const ENoImageCircle& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
    }
}

} // namespace
} // namespace zv
