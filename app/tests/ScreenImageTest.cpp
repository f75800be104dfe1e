#include "app/ScreenImage.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace zv {
namespace {

TEST(ScreenImageTest, ConvertsEveryWidthPixelForPixel) {
    for (int width = 1; width <= 13; ++width) {
        std::vector<uchar> row(size_t(width) * 3);
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uchar(i * 37 + 11);
        std::vector<quint32> out(size_t(width) + 1, 0x12345678u);
        ConvertBgrRow(row.data(), out.data(), width);
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(out[x], qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]))
                << width << " " << x;
        EXPECT_EQ(out[width], 0x12345678u) << "wrote past the row at width " << width;
    }
}

TEST(ScreenImageTest, PaintsOnlyTheExposedPartAtTheOrigin) {
    QImage image(20, 10, QImage::Format_BGR888);
    image.fill(QColor(10, 200, 30));
    QImage screen(50, 40, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::black);
    TScreenImage converter;
    QPainter painter(&screen);
    converter.Paint(painter, image, QPoint(5, 3), QRect(0, 0, 15, 40));
    painter.end();
    EXPECT_EQ(screen.pixel(5, 3), qRgb(10, 200, 30));
    EXPECT_EQ(screen.pixel(14, 12), qRgb(10, 200, 30));
    EXPECT_EQ(screen.pixel(15, 3), qRgb(0, 0, 0)); // outside the exposed rectangle
    EXPECT_EQ(screen.pixel(4, 3), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(5, 13), qRgb(0, 0, 0)); // below the image
}

} // namespace
} // namespace zv
