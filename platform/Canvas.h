// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Color.h"

#include <memory>
#include <string>

class QPainter;

namespace zv {

class TBitmap;

enum class TPenStyle { Solid, Dotted };
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont {
    TColor Color = clBlack;
    // Character cell height in pixels.
    int Height = 12;
};

// Drawing surface of a TBitmap: aliased lines, ellipse outlines, text and
// single pixels, with the coordinate rules of the desktop library (LineTo
// leaves out its end point; Ellipse fits the box whose right and bottom edges
// are exclusive). Everything outside the bitmap is clipped.
class TCanvas {
public:
    explicit TCanvas(TBitmap& owner);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Size of the bitmap drawn on.
    int Width() const;
    int Height() const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Ellipse(int x1, int y1, int x2, int y2);
    void TextOut(int x, int y, const std::string& text);

    // Colour of pixel (x, y); clInvalid outside the bitmap.
    TColor Pixel(int x, int y) const;
    // Sets pixel (x, y); ignored outside the bitmap.
    void SetPixel(int x, int y, TColor color);

    // Ends any drawing in progress so that the bitmap's rows hold every
    // drawn pixel; the bitmap calls it before handing out rows.
    void Flush();

private:
    QPainter& Painter();
    void ThinLine(int x0, int y0, int x1, int y1);
    void ApplyPen(QPainter& painter);

    TBitmap& Owner;
    std::unique_ptr<QPainter> ActivePainter;
    int PenX = 0;
    int PenY = 0;
};

} // namespace zv
