// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace zv {

// Puts a 24-bit working image on the screen. Only the exposed part is
// converted, by one pass of our own into a kept 32-bit buffer that the
// screen takes without a further conversion; Qt's own conversion of 24-bit
// images spreads over worker threads and waits for them on every paint.
class TScreenImage {
public:
    // Paints image with its top-left pixel at origin, clipped to exposed.
    void Paint(QPainter& painter, const QImage& image, QPoint origin, const QRect& exposed);

private:
    QImage Buffer; // Format_RGB32, grown as needed, reused between paints
};

// Converts width pixels of blue, green, red bytes into 0xffRRGGBB words.
void ConvertBgrRow(const uchar* source, quint32* target, int width);

} // namespace zv
