// SPDX-License-Identifier: MIT
#include "platform/Canvas.h"

#include "platform/Bitmap.h"

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace zv {

namespace {

QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

TCanvas::TCanvas(TBitmap& owner) : Owner(owner) {}

TCanvas::~TCanvas() {
    Flush();
}

void TCanvas::Flush() {
    if (ActivePainter) {
        ActivePainter->end();
        ActivePainter.reset();
    }
}

QPainter& TCanvas::Painter() {
    if (!ActivePainter) {
        ActivePainter = std::make_unique<QPainter>();
        ActivePainter->begin(&Owner.Data);
        ActivePainter->setRenderHint(QPainter::Antialiasing, false);
        ActivePainter->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *ActivePainter;
}

void TCanvas::ApplyPen(QPainter& painter) {
    QPen pen(ToQColor(Pen.Color));
    pen.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
    pen.setStyle(Pen.Style == TPenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
}

void TCanvas::MoveTo(int x, int y) {
    PenX = x;
    PenY = y;
}

void TCanvas::LineTo(int x, int y) {
    if (!Owner.Empty() && (x != PenX || y != PenY)) {
        if (Pen.Width <= 1) {
            ThinLine(PenX, PenY, x, y);
        } else {
            QPainter& painter = Painter();
            ApplyPen(painter);
            painter.drawLine(PenX, PenY, x, y);
        }
    }
    PenX = x;
    PenY = y;
}

void TCanvas::ThinLine(int x0, int y0, int x1, int y1) {
    // Midpoint rule along the major axis: step i lies at major + i and minor
    // + round(i * dMinor / dMajor). The end point is left out, as the desktop
    // library draws it, and only the steps inside the bitmap are visited, so
    // a line far beyond the image costs nothing.
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major0 = xMajor ? x0 : y0;
    const int64_t minor0 = xMajor ? y0 : x0;
    const int64_t dMajor = xMajor ? dx : dy;
    const int64_t dMinor = xMajor ? dy : dx;
    const int64_t length = std::llabs(dMajor);
    const int64_t majorStep = dMajor > 0 ? 1 : -1;
    const int64_t majorLimit = xMajor ? Owner.Width() : Owner.Height();
    const int64_t minorLimit = xMajor ? Owner.Height() : Owner.Width();
    // Steps whose major coordinate lies in [0, majorLimit).
    int64_t first = 0;
    int64_t last = length - 1;
    if (majorStep > 0) {
        first = std::max(first, -major0);
        last = std::min(last, majorLimit - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorLimit - 1));
        last = std::min(last, major0);
    }
    const int64_t absMinor = std::llabs(dMinor);
    const int64_t minorStep = dMinor >= 0 ? 1 : -1;
    const bool dotted = Pen.Style == TPenStyle::Dotted;
    const uint8_t b = BlueOf(Pen.Color), g = GreenOf(Pen.Color), r = RedOf(Pen.Color);
    for (int64_t i = first; i <= last; ++i) {
        if (dotted && (i & 1))
            continue;
        const int64_t minor = minor0 + minorStep * ((2 * i * absMinor + length) / (2 * length));
        if (minor < 0 || minor >= minorLimit)
            continue;
        const int64_t major = major0 + majorStep * i;
        const int px = int(xMajor ? major : minor);
        const int py = int(xMajor ? minor : major);
        uint8_t* p = Owner.Data.scanLine(py) + size_t(px) * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

int TCanvas::Width() const {
    return Owner.Width();
}

int TCanvas::Height() const {
    return Owner.Height();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (Owner.Empty())
        return;
    QPainter& painter = Painter();
    ApplyPen(painter);
    if (Brush.Style == TBrushStyle::Clear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ToQColor(Brush.Color));
    // The box's right and bottom edges are exclusive; QPainter's outline
    // spans width + 1 pixels, hence the one pixel less.
    painter.drawEllipse(
        QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized().adjusted(0, 0, -1, -1));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (Owner.Empty())
        return;
    QPainter& painter = Painter();
    QFont font = painter.font();
    font.setPixelSize(Font.Height > 0 ? Font.Height : 12);
    // Aliased like the rest of the drawing: only the font colour is written.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(ToQColor(Font.Color));
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (Brush.Style != TBrushStyle::Clear)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()),
                         ToQColor(Brush.Color));
    // (x, y) is the top-left corner of the text, not its base line.
    painter.drawText(x, y + metrics.ascent(), qtext);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Owner.Width() || y >= Owner.Height())
        return clInvalid;
    const uint8_t* p = Owner.Data.constScanLine(y) + size_t(x) * 3;
    return RGBColor(p[2], p[1], p[0]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= Owner.Width() || y >= Owner.Height())
        return;
    uint8_t* p = Owner.Data.scanLine(y) + size_t(x) * 3;
    p[0] = BlueOf(color);
    p[1] = GreenOf(color);
    p[2] = RedOf(color);
}

} // namespace zv
