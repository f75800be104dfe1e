// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/Trunc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace zv {

namespace {

constexpr TColor kLineColor = clAqua;
constexpr TColor kTextColor = RGBColor(136, 255, 255);

// Positions are formed in 64 bits and handed to the canvas within a range
// whose differences still fit its 32-bit rectangles; only webs far larger
// than any image come near it.
constexpr int64_t kCanvasLimit = int64_t(1) << 29;

int CanvasCoord(int64_t v) {
    return int(std::clamp(v, -kCanvasLimit, kCanvasLimit));
}

void Line(TCanvas& canvas, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    canvas.MoveTo(CanvasCoord(x1), CanvasCoord(y1));
    canvas.LineTo(CanvasCoord(x2), CanvasCoord(y2));
}

// Whether the outline of the circle of radius a around (cx, cy) may touch
// the canvas: it lies within a pixel or two of that distance from the centre.
bool CircleMeetsCanvas(const TCanvas& canvas, int64_t cx, int64_t cy, int64_t a) {
    const auto span = [](int64_t c, int64_t size) {
        const int64_t near = c < 0 ? -c : (c >= size ? c - (size - 1) : 0);
        const int64_t far = std::max(std::abs(c), std::abs(size - 1 - c));
        return std::pair{double(near), double(far)};
    };
    const auto [nearX, farX] = span(cx, canvas.Width());
    const auto [nearY, farY] = span(cy, canvas.Height());
    const double nearest = std::hypot(nearX, nearY);
    const double farthest = std::hypot(farX, farY);
    constexpr double kMargin = 3.0; // the pen and the outline's rounding
    return double(std::abs(a)) + kMargin >= nearest && double(std::abs(a)) - kMargin <= farthest;
}

void Circle(TCanvas& canvas, int64_t cx, int64_t cy, int64_t a) {
    // A circle far larger than the image would cost the painter its whole
    // outline for the few pixels, if any, that fall on the image.
    if (!CircleMeetsCanvas(canvas, cx, cy, a))
        return;
    canvas.Ellipse(CanvasCoord(cx - a), CanvasCoord(cy - a), CanvasCoord(cx + a),
                   CanvasCoord(cy + a));
}

} // namespace

std::array<std::string, 3> TGrid::MarkTexts() const {
    return {Format("Center (%d, %d)", CenterX, CenterY), Format("Radius %d", Radius),
            Format("North %.1f", North)};
}

void TGrid::DrawMarks(TCanvas& canvas, int textLeft, int textTop) const {
    canvas.Pen.Color = kLineColor;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Pen.Style = TPenStyle::Solid;
    Circle(canvas, CenterX, CenterY, Radius);
    DrawResizeArrow(canvas);
    DrawNorthMark(canvas);
    canvas.Font.Color = kTextColor;
    canvas.Font.Height = 12;
    const std::array<std::string, 3> texts = MarkTexts();
    canvas.TextOut(textLeft, textTop, texts[0]);
    canvas.TextOut(textLeft, textTop + 15, texts[1]);
    canvas.TextOut(textLeft, textTop + 30, texts[2]);
}

void TGrid::DrawResizeArrow(TCanvas& canvas) const {
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = kLineColor;
    canvas.Brush.Style = TBrushStyle::Clear;
    const int64_t a = int64_t(CenterX) + Radius + 10;
    const int64_t cy = CenterY;
    Line(canvas, a, cy, a + 40, cy);
    Line(canvas, a, cy, a + 10, cy - 12);
    Line(canvas, a, cy, a + 10, cy + 12);
    Line(canvas, a + 40, cy, a + 30, cy - 12);
    Line(canvas, a + 40, cy, a + 30, cy + 12);
}

void TGrid::DrawNorthMark(TCanvas& canvas) const {
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = kLineColor;
    canvas.Brush.Style = TBrushStyle::Clear;
    const double s = SinDeg(North);
    const double c = CosDeg(North);
    const double cx = CenterX;
    const double cy = CenterY;
    const double r = Radius;
    auto pointX = [&](double t) { return int64_t(Trunc(t * s + cx)); };
    auto pointY = [&](double t) { return int64_t(Trunc(cy - t * c)); };

    canvas.Pen.Width = 2;
    Line(canvas, pointX(r - 20), pointY(r - 20), pointX(r + 40), pointY(r + 40));
    canvas.Pen.Width = 1;
    const int64_t hx = Trunc(10 * c);
    const int64_t hy = Trunc(10 * s);
    const int64_t qx = pointX(r + 20);
    const int64_t qy = pointY(r + 20);
    Line(canvas, qx - hx, qy - hy, qx + hx, qy + hy);
    Line(canvas, pointX(r + 40), pointY(r + 40), qx - hx, qy - hy);
    Line(canvas, Trunc(cx - (r - 10) * s), Trunc(cy + (r - 10) * c), Trunc(cx - (r + 10) * s),
         Trunc(cy + (r + 10) * c));
}

void TGrid::DrawWebLines(TCanvas& canvas) const {
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Pen.Color = kLineColor;
    if (EdgeZenith != 90.0) {
        canvas.Pen.Style = TPenStyle::Dotted;
        Circle(canvas, CenterX, CenterY, Trunc(ZenithToRadius(EdgeZenith)));
    }
    canvas.Pen.Style = TPenStyle::Solid;
    for (int k = 0; k < RingCount; ++k) {
        Circle(canvas, CenterX, CenterY, Trunc(ZenithToRadius(OuterZenith[k])));
        for (int j = 0; j < SectorCount[k]; ++j) {
            const double z = j * SectorWidth[k];
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            DirectionToPoint({z, InnerZenith[k]}, x1, y1);
            DirectionToPoint({z, OuterZenith[k]}, x2, y2);
            Line(canvas, x1, y1, x2, y2);
        }
    }
}

void TGrid::DrawMarksAndWeb(TCanvas& canvas, int textLeft, int textTop) const {
    DrawMarks(canvas, textLeft, textTop);
    DrawWebLines(canvas);
}

} // namespace zv
