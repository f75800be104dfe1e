// SPDX-License-Identifier: MIT
#include "web/CircleSpans.h"

#include "platform/Bitmap.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace zv {
namespace {

// Every pixel a walk visits, with whether it came with image bytes; a pixel
// visited twice counts as a fault.
struct TVisits {
    // Keyed by the offset (dx, dy) from the web's centre, not by image position; the value is true
    // where the span came with a non-null pointer.
    std::map<std::pair<int64_t, int64_t>, bool> Pixels;
    int Repeats = 0;
};

// Flattens the spans of one walk into single pixels, so that the tests can compare walks by
// content, whatever way a row was cut into spans.
TVisits Walk(const TGridLoc& loc, const TBitmap& image, TCircleSpans which) {
    TVisits visits;
    ForEachSpan(
        loc, image, which, [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* bytes) {
            for (int64_t dx = dxFirst; dx <= dxLast; ++dx) {
                const bool on = bytes != nullptr;
                if (on) {
                    // A span's pointer belongs to its first pixel, three bytes a pixel, so pixel
                    // dx must sit at the scan line's start plus 3 * (CenterX + dx). ScanLine is
                    // asked only for spans with bytes, as other rows may not exist in the image.
                    EXPECT_EQ(bytes + (dx - dxFirst) * 3,
                              image.ScanLine(int(loc.CenterY + dy)) + (loc.CenterX + dx) * 3);
                }
                // emplace leaves an existing key alone and returns false in second, so each
                // further visit adds one here and the first visit's flag stays.
                visits.Repeats += !visits.Pixels.emplace(std::pair{dx, dy}, on).second;
            }
        });
    return visits;
}

class CircleSpansTest : public testing::TestWithParam<TGridLoc> {};

TEST_P(CircleSpansTest, OnAndOffTheImageSplitTheCircleExactly) {
    const TGridLoc loc = GetParam();
    const TBitmap image(40, 30);
    const TVisits all = Walk(loc, image, TCircleSpans::All);
    const TVisits on = Walk(loc, image, TCircleSpans::OnImage);
    const TVisits off = Walk(loc, image, TCircleSpans::OffImage);
    // The counts can't be negative, so a zero sum means that none of the three walks repeated a
    // pixel.
    EXPECT_EQ(all.Repeats + on.Repeats + off.Repeats, 0);

    const int64_t r = loc.Radius;
    size_t inCircle = 0;
    for (int64_t dy = -r; dy <= r; ++dy)
        for (int64_t dx = -r; dx <= r; ++dx) {
            // The rim belongs to the circle: with radius 10 the offset (6, 8) gives 100 > 100,
            // which is false, so it is counted.
            if (dx * dx + dy * dy > r * r)
                continue;
            ++inCircle;
            const int64_t x = loc.CenterX + dx;
            const int64_t y = loc.CenterY + dy;
            const bool onImage = x >= 0 && x < 40 && y >= 0 && y < 30;
            const auto key = std::pair{dx, dy};
            ASSERT_TRUE(all.Pixels.count(key)) << dx << ", " << dy;
            EXPECT_EQ(all.Pixels.at(key), onImage) << dx << ", " << dy;
            EXPECT_EQ(on.Pixels.count(key), size_t(onImage)) << dx << ", " << dy;
            EXPECT_EQ(off.Pixels.count(key), size_t(!onImage)) << dx << ", " << dy;
        }
    // The loop showed that no pixel of the circle is missing; equal sizes now show that the walks
    // visit nothing outside it.
    EXPECT_EQ(all.Pixels.size(), inCircle);
    EXPECT_EQ(on.Pixels.size() + off.Pixels.size(), inCircle);

    // Walked in chunks of rows, as a decode hands them over, the circle is
    // the same.
    TVisits chunks;
    // The last row passed, y + 6, is included, and the next chunk starts at y + 7. The chunks run
    // from row -60 to row 93, past the image and every circle below, so some of them hold no row
    // of the circle.
    for (int64_t y = -60; y < 90; y += 7)
        ForEachSpanInRows(
            loc, image, TCircleSpans::All, y, y + 6,
            [&](int64_t dy, int64_t dxFirst, int64_t dxLast, const uint8_t* bytes) {
                for (int64_t dx = dxFirst; dx <= dxLast; ++dx)
                    chunks.Repeats +=
                        !chunks.Pixels.emplace(std::pair{dx, dy}, bytes != nullptr).second;
            });
    EXPECT_EQ(chunks.Repeats, 0);
    EXPECT_EQ(chunks.Pixels, all.Pixels);
}

// In the second web the columns run from -4 to 44 and the rows from -9 to 39, around the whole 40
// x 30 image. Radius 0 still holds its centre, here the image's top right pixel.
INSTANTIATE_TEST_SUITE_P(Webs, CircleSpansTest,
                         testing::Values(TGridLoc{20, 15, 10, 0.0},  // inside the image
                                         TGridLoc{20, 15, 24, 0.0},  // beyond every edge
                                         TGridLoc{-5, 28, 9, 0.0},   // over a corner
                                         TGridLoc{-30, -30, 8, 0.0}, // wholly off it
                                         TGridLoc{39, 0, 0, 0.0}));  // one pixel

} // namespace
} // namespace zv
