// SPDX-License-Identifier: MIT
#include "platform/Bitmap.h"
#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zv {
namespace {

void Fill(TBitmap& bitmap, uint8_t seed) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width() * 3; ++x)
            bitmap.ScanLine(y)[x] = uint8_t(x + y * 7 + seed);
}

bool Holds(const TBitmap& bitmap, uint8_t seed) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width() * 3; ++x)
            if (bitmap.ScanLine(y)[x] != uint8_t(x + y * 7 + seed))
                return false;
    return true;
}

// A photograph-sized bitmap has memory of its own mapping; it must behave
// as a small one does: its rows padded alike, its pixels kept through a
// swap and a copy, and a copy of its image left alone by later writes.
TEST(Bitmap, ALargeBitmapKeepsItsPixelsThroughSwapAssignAndImageCopies) {
    constexpr int width = 1001; // rows padded to four bytes
    const int height = int(kLargeBlockGrain / (width * 3)) + 3;
    TBitmap large(width, height);
    ASSERT_GE(TBitmap::BytesFor(width, height), int64_t(kLargeBlockGrain));
    EXPECT_EQ(large.BytesPerLine(), 3004);
    EXPECT_EQ(large.Image().sizeInBytes(), TBitmap::BytesFor(width, height));
    Fill(large, 1);

    const QImage copy = large.Image(); // shares the pixels until one side writes
    Fill(large, 2);
    EXPECT_EQ(copy.constScanLine(0)[0], 1);
    EXPECT_TRUE(Holds(large, 2));

    TBitmap other(4, 4);
    large.Swap(other);
    EXPECT_EQ(other.Width(), width);
    EXPECT_TRUE(Holds(other, 2));
    large.Assign(other);
    EXPECT_TRUE(Holds(large, 2));
    other.SetSize(0, 0);
    EXPECT_TRUE(other.Empty());
    EXPECT_TRUE(Holds(large, 2));
}

} // namespace
} // namespace zv
