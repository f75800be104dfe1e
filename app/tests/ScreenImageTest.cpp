// SPDX-License-Identifier: MIT
#include "app/ScreenImage.h"
#include "platform/CpuFeatures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace zv {
namespace {

// Widths 1 to 41 give whole vector blocks with all sorts of leftovers, as well as rows too short
// for a block.
TEST(ScreenImageTest, ConvertsEveryWidthPixelForPixel) {
    // Both forms: the AVX2 one (where the processor has it) and the portable one.
    for (const bool avx2 : {true, false}) {
        // The function returns a reference to a switch shared by the whole process, which is why
        // the test sets it back to true at the end.
        Avx2KernelsAllowed() = avx2;
        for (int width = 1; width <= 41; ++width) {
            std::vector<uchar> row(size_t(width) * 3);
            // 37 is odd, so the values repeat after 256 bytes at the earliest. The longest row has
            // 123, so any swapped or shifted byte shows.
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = uchar(i * 37 + 11);
            // The extra element at the end keeps its marker unless the conversion runs past the
            // row.
            std::vector<quint32> out(size_t(width) + 1, 0x12345678u);
            ConvertBgrRow(row.data(), out.data(), width);
            // Source bytes lie in the order blue, green, red. qRgb sets alpha to 255, so the
            // comparison covers that byte too.
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(out[x], qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]))
                    << width << " " << x;
            EXPECT_EQ(out[width], 0x12345678u) << "wrote past the row at width " << width;
        }
    }
    Avx2KernelsAllowed() = true;
}

TEST(ScreenImageTest, PaintsOnlyTheExposedPartAtTheOrigin) {
    QImage image(20, 10, QImage::Format_BGR888);
    image.fill(QColor(10, 200, 30));
    QImage screen(50, 40, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::black);
    TScreenImage converter;
    QPainter painter(&screen);
    // The image would cover x 5 to 24 and y 3 to 12. The exposed rectangle ends at x 14, so
    // columns 5 to 14 are painted.
    converter.Paint(painter, image, QPoint(5, 3), QRect(0, 0, 15, 40));
    painter.end();
    EXPECT_EQ(screen.pixel(5, 3), qRgb(10, 200, 30));
    EXPECT_EQ(screen.pixel(14, 12), qRgb(10, 200, 30));
    EXPECT_EQ(screen.pixel(15, 3), qRgb(0, 0, 0)); // outside the exposed rectangle
    EXPECT_EQ(screen.pixel(4, 3), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(5, 13), qRgb(0, 0, 0)); // below the image
}

// A painter translated like a child widget's, with or without a clip (which
// takes Qt's own drawing), puts the same pixels on a 32-bit surface.
TEST(ScreenImageTest, DirectAndDrawnPathsPaintTheSamePixels) {
    QImage image(30, 20, QImage::Format_BGR888);
    // Each colour channel depends on the position in its own way and stays below 256, so an offset
    // or a swapped channel is noticed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 8, y * 12, (x ^ y) * 7));
    QImage screens[2];
    for (int clipped = 0; clipped < 2; ++clipped) {
        QImage& screen = screens[clipped];
        screen =
            QImage(60, 50, clipped ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        screen.fill(Qt::black);
        TScreenImage converter;
        QPainter painter(&screen);
        painter.translate(7, 4);
        // In translated coordinates this rectangle is the whole surface. It cuts nothing off; its
        // presence alone selects the other path.
        if (clipped)
            painter.setClipRect(QRect(-7, -4, 60, 50));
        converter.Paint(painter, image, QPoint(3, 2), QRect(0, 0, 25, 40));
    }
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(screens[0].pixel(x, y), screens[1].pixel(x, y)) << x << "," << y;
    EXPECT_EQ(screens[0].pixel(7 + 3, 4 + 2), image.pixel(0, 0));
    // The exposed rectangle is in the painter's coordinates. Its last column, 24, minus the
    // image's left edge, 3, gives image column 21; likewise 19 - 2 = 17.
    EXPECT_EQ(screens[0].pixel(7 + 24, 4 + 19), image.pixel(21, 17));
    EXPECT_EQ(screens[0].pixel(7 + 25, 4 + 2), qRgb(0, 0, 0)); // beyond the exposed rectangle
}

} // namespace
} // namespace zv
