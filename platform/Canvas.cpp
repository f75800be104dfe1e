#include "platform/Canvas.h"

#include "platform/Bitmap.h"

#include <QPainter>
#include <QString>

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
        // QPainter leaves out the end with the larger coordinate whichever
        // way the line runs; a thin line keeps its start point and leaves out
        // its end point, as the desktop library draws it.
        const bool thin = Pen.Width <= 1;
        const TColor endColor = thin ? (Flush(), Pixel(x, y)) : clInvalid;
        QPainter& painter = Painter();
        ApplyPen(painter);
        painter.drawLine(PenX, PenY, x, y);
        if (thin) {
            Flush();
            if (endColor != clInvalid)
                SetPixel(x, y, endColor);
            if (Pen.Style == TPenStyle::Solid)
                SetPixel(PenX, PenY, Pen.Color);
        }
    }
    PenX = x;
    PenY = y;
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
