// SPDX-License-Identifier: MIT
#include "image/BWImage.h"

#include <gtest/gtest.h>

#include <utility>

namespace zv {
namespace {

TEST(BWImage, ExpandsToThreeEqualBytesAndReadsOffTheImageAsOpen) {
    TBWImage image;
    image.SetSize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.ScanLine(y)[x] = (x + y) % 2 ? 255 : 0;
    TBitmap wide;
    image.ExpandInto(wide);
    ASSERT_EQ(wide.Width(), 5);
    ASSERT_EQ(wide.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(wide.ScanLine(y)[x * 3 + c], image.ScanLine(y)[x]) << x << "," << y;
            EXPECT_EQ(image.IsOpen(x, y), (x + y) % 2 == 1);
        }
    for (const auto& [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 3}})
        EXPECT_TRUE(image.IsOpen(x, y)) << x << "," << y;
}

TEST(BWImage, KeepsItsMemoryWhenSmallerAndFreesItAtZero) {
    TBWImage image;
    image.SetSize(64, 32);
    const uint8_t* first = image.ScanLine(0);
    image.SetSize(32, 16);
    EXPECT_EQ(image.ScanLine(0), first);
    EXPECT_EQ(image.ScanLine(1) - image.ScanLine(0), 32);
    TBWImage other;
    image.Swap(other);
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(other.ScanLine(0), first);
    other.SetSize(0, 7);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(other.Height(), 0);
}

} // namespace
} // namespace zv
