// SPDX-License-Identifier: MIT
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks what TBitmap and TCanvas leave in memory, pixel by pixel: the byte order of rows,
// copying, clipping at the edges, and which pixels lines, ellipses and text touch. Most tests give
// a small bitmap one known grey or black through Fill, draw on it, and read it back through Pixel
// or ScanLine, so a pixel that should have stayed untouched shows up as well as one that is
// missing. Fill sets three bytes per pixel row by row, because rows may be padded.
void Fill(TBitmap& bitmap, uint8_t value) {
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memset(bitmap.ScanLine(y), value, size_t(bitmap.Width()) * 3);
}

TEST(BitmapTest, RowsHoldBlueGreenRedFromTheTop) {
    TBitmap bitmap(4, 3);
    Fill(bitmap, 0);
    bitmap.Canvas().SetPixel(1, 2, RGBColor(10, 20, 30));
    const uint8_t* row = bitmap.ScanLine(2);
    // Pixel 1 starts at byte 1 * 3 = 3, and blue comes first, so the 30 is found there.
    EXPECT_EQ(row[3], 30);
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 2), RGBColor(10, 20, 30));
}

TEST(BitmapTest, AssignCopiesAndStaysIndependent) {
    TBitmap a(5, 5);
    Fill(a, 200);
    TBitmap b;
    b.Assign(a);
    ASSERT_EQ(b.Width(), 5);
    ASSERT_EQ(b.Height(), 5);
    // Written after the copy: if both bitmaps shared their pixels, this black would show up in a
    // as well.
    b.Canvas().SetPixel(0, 0, clBlack);
    EXPECT_EQ(a.Canvas().Pixel(0, 0), RGBColor(200, 200, 200));
    EXPECT_EQ(b.Canvas().Pixel(4, 4), RGBColor(200, 200, 200));
}

TEST(BitmapTest, ZeroSizeIsEmptyAndDrawingOnItIsHarmless) {
    TBitmap bitmap(0, 7);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.Canvas().MoveTo(0, 0);
    bitmap.Canvas().LineTo(10, 10);
    bitmap.Canvas().Ellipse(0, 0, 10, 10);
    bitmap.Canvas().TextOut(0, 0, "x");
    // With no pixels at all, even (0, 0) lies outside.
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clInvalid);
}

TEST(CanvasTest, PixelsOutsideReadInvalidAndWritesAreIgnored) {
    TBitmap bitmap(3, 3);
    Fill(bitmap, 0);
    TCanvas& canvas = bitmap.Canvas();
    // One step beyond each of the four edges, then the extremes of int, where a position worked
    // out before the bounds check could overflow.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_EQ(canvas.Pixel(x, y), clInvalid);
        canvas.SetPixel(x, y, clWhite);
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.Pixel(x, y), clBlack);
}

TEST(CanvasTest, LinesAreAliasedAndLeaveOutTheirEndPoint) {
    TBitmap bitmap(20, 20);
    Fill(bitmap, 0);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = clAqua;
    canvas.MoveTo(2, 5);
    canvas.LineTo(12, 5);
    for (int x = 2; x < 12; ++x)
        EXPECT_EQ(canvas.Pixel(x, 5), clAqua) << x;
    EXPECT_EQ(canvas.Pixel(12, 5), clBlack);
    // The rows above and below stay black, which a smoothed or thicker line would not leave so.
    EXPECT_EQ(canvas.Pixel(5, 4), clBlack);
    EXPECT_EQ(canvas.Pixel(5, 6), clBlack);
}

TEST(CanvasTest, LinesInEveryDirectionKeepTheStartAndLeaveOutTheEnd) {
    struct Case {
        int X0, Y0, X1, Y1;
    };
    // Leftward, straight up, an exact diagonal, and a slope that runs two columns for each row.
    for (const Case c :
         {Case{12, 5, 2, 5}, Case{5, 15, 5, 3}, Case{2, 2, 12, 12}, Case{14, 3, 4, 8}}) {
        TBitmap bitmap(20, 20);
        Fill(bitmap, 0);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Pen.Color = clAqua;
        canvas.MoveTo(c.X0, c.Y0);
        canvas.LineTo(c.X1, c.Y1);
        EXPECT_EQ(canvas.Pixel(c.X0, c.Y0), clAqua) << c.X0 << "," << c.Y0;
        EXPECT_EQ(canvas.Pixel(c.X1, c.Y1), clBlack) << c.X1 << "," << c.Y1;
        int drawn = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                drawn += canvas.Pixel(x, y) == clAqua;
        // One pixel for each step along the longer axis, without the end: from (14, 3) to (4, 8)
        // that is max(10, 5) = 10. A gap or a doubled pixel at a step would change the count.
        EXPECT_EQ(drawn, std::max(std::abs(c.X1 - c.X0), std::abs(c.Y1 - c.Y0)));
    }
}

TEST(CanvasTest, DottedLinesSetEveryOtherPixelAndFarLinesAreClipped) {
    TBitmap bitmap(20, 20);
    Fill(bitmap, 0);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = clAqua;
    canvas.Pen.Style = TPenStyle::Dotted;
    canvas.MoveTo(0, 1);
    canvas.LineTo(10, 1);
    // The pattern begins with a set pixel at the start point, so the even columns are coloured.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(canvas.Pixel(x, 1), x % 2 == 0 ? clAqua : clBlack) << x;
    canvas.Pen.Style = TPenStyle::Solid;
    // A line of a billion steps that crosses the bitmap: only its visible part is drawn.
    canvas.MoveTo(-500000000, 10);
    canvas.LineTo(500000000, 10);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(canvas.Pixel(x, 10), clAqua) << x;
}

TEST(CanvasTest, EllipseOutlineFitsItsBoxWithExclusiveEdges) {
    TBitmap bitmap(30, 30);
    Fill(bitmap, 0);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = clAqua;
    canvas.Brush.Style = TBrushStyle::Clear;
    // A circle of radius 10 around (15, 15).
    canvas.Ellipse(5, 5, 25, 25);
    // The box covers 5 to 24 in both directions, so the outline touches 5 and 24 but never 25.
    EXPECT_EQ(canvas.Pixel(15, 5), clAqua);
    EXPECT_EQ(canvas.Pixel(5, 15), clAqua);
    EXPECT_EQ(canvas.Pixel(15, 25), clBlack);
    EXPECT_EQ(canvas.Pixel(25, 15), clBlack);
    EXPECT_EQ(canvas.Pixel(15, 24), clAqua);
    EXPECT_EQ(canvas.Pixel(24, 15), clAqua);
    EXPECT_EQ(canvas.Pixel(15, 15), clBlack); // clear brush: outline only
}

TEST(CanvasTest, TextUsesTheFontColour) {
    TBitmap bitmap(80, 20);
    Fill(bitmap, 0);
    TCanvas& canvas = bitmap.Canvas();
    // Keeps the background black, so that every other colour found below comes from the letters.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = RGBColor(136, 255, 255);
    canvas.Font.Height = 12;
    canvas.TextOut(2, 2, "Radius 200");
    int coloured = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor c = canvas.Pixel(x, y);
            if (c != clBlack) {
                // An exact match, so letter edges blended with the background would fail here.
                EXPECT_EQ(c, RGBColor(136, 255, 255));
                ++coloured;
            }
        }
    // The loop alone would pass on a blank bitmap; this lower bound proves that text was drawn
    // without fixing the shape of its letters.
    EXPECT_GT(coloured, 20);
}

} // namespace
} // namespace zv
