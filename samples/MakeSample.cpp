// SPDX-License-Identifier: MIT
// Makes the sample photograph: a synthetic upward fisheye view of an overcast
// sky through the branches and leaves of a canopy, as a JPEG.
//   make_sample <output.jpg>
#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/Environment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 750;
constexpr double kPi = 3.14159265358979323846;

// A fixed pseudo-random sequence, so that a rebuild on x86-64 gives the
// committed sample again (on other processors hypot and Qt's antialiasing may
// differ in the last bits and so in a few pixels).
class TSequence {
public:
    double Next() {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(State >> 11) / double(1ULL << 53);
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    uint64_t State = 20240917;
};

void DrawBranch(QPainter& painter, TSequence& random, QPointF from, double angle, double length,
                double width, int depth) {
    const QPointF to(from.x() + length * std::cos(angle), from.y() + length * std::sin(angle));
    painter.setPen(QPen(QColor(52, 38, 28), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    if (depth == 0) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            const int g = int(random.Between(60, 110));
            painter.setBrush(QColor(30, g, 25));
            const double r = random.Between(6, 16);
            painter.drawEllipse(to + QPointF(random.Between(-18, 18), random.Between(-18, 18)), r,
                                r * 0.7);
        }
        return;
    }
    const int children = depth > 2 ? 2 : 3;
    for (int i = 0; i < children; ++i)
        DrawBranch(painter, random, to, angle + random.Between(-0.6, 0.6),
                   length * random.Between(0.55, 0.8), width * 0.65, depth - 1);
}

QImage MakeSky() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(Qt::black);
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    const double radius = 360;
    // Sky: brighter toward the zenith, bluer toward the horizon.
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double d = std::hypot(x - centre.x(), y - centre.y()) / radius;
            if (d > 1.0)
                continue;
            row[3 * x] = uint8_t(235 - 70 * d);
            row[3 * x + 1] = uint8_t(240 - 45 * d);
            row[3 * x + 2] = uint8_t(250 - 10 * d);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    painter.setClipPath(circle);
    TSequence random;
    // Trunks rise from the horizon toward the zenith and branch on the way.
    for (int trunk = 0; trunk < 9; ++trunk) {
        const double bearing = trunk * 2 * kPi / 9 + random.Between(-0.2, 0.2);
        const QPointF base(centre.x() + radius * 1.05 * std::cos(bearing),
                           centre.y() + radius * 1.05 * std::sin(bearing));
        DrawBranch(painter, random, base, bearing + kPi + random.Between(-0.25, 0.25),
                   random.Between(110, 150), random.Between(14, 22), 4);
    }
    // A dense crown along part of the horizon.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        const double bearing = random.Between(0.3, 2.6);
        const double d = radius * random.Between(0.78, 1.0);
        painter.setBrush(QColor(25, int(random.Between(50, 95)), 22));
        const double r = random.Between(10, 26);
        painter.drawEllipse(
            QPointF(centre.x() + d * std::cos(bearing), centre.y() + d * std::sin(bearing)), r,
            r * 0.8);
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample <output.jpg>\n");
        return 2;
    }
    zv::DefaultQtPlatformToOffscreen();
    QGuiApplication app(argc, argv);
    try {
        const QImage sky = MakeSky();
        zv::TBitmap bitmap(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* from = sky.constScanLine(y);
            uint8_t* to = bitmap.ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                to[3 * x] = from[3 * x + 2];
                to[3 * x + 1] = from[3 * x + 1];
                to[3 * x + 2] = from[3 * x];
            }
        }
        zv::SaveJpeg(bitmap, argv[1], 88);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
