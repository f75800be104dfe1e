// SPDX-License-Identifier: MIT
#include "app/ScreenImage.h"

#include "platform/CpuFeatures.h"

#include <QPaintEngine>
#include <QPainter>
#include <cstring>

#ifdef ZV_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace zv {

namespace {

#ifdef ZV_HAVE_AVX2_KERNELS
// Eight pixels per step: pixels 0-3 and 4-7 loaded as two 16-byte halves of
// one register, each pixel's three bytes shuffled into a word and the alpha
// byte set. The loads read 4 bytes beyond the eight pixels, so the loop stops
// while at least two more pixels follow. Returns the pixels done.
__attribute__((target("avx2"))) int ConvertBgrRowAvx2(const uchar* source, quint32* target,
                                                      int width) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 10 <= width; x += 8, source += 24, target += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 12));
        const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                            _mm256_or_si256(_mm256_shuffle_epi8(pixels, spread), alpha));
    }
    return x;
}

#endif

} // namespace

void ConvertBgrRow(const uchar* source, quint32* target, int width) {
    int x = 0;
#ifdef ZV_HAVE_AVX2_KERNELS
    if (HasAvx2()) {
        x = ConvertBgrRowAvx2(source, target, width);
        source += size_t(x) * 3;
        target += x;
    }
#endif
    // Four pixels are three little-endian words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
    for (; x + 4 <= width; x += 4, source += 12, target += 4) {
        quint32 a, b, c;
        std::memcpy(&a, source, 4);
        std::memcpy(&b, source + 4, 4);
        std::memcpy(&c, source + 8, 4);
        target[0] = 0xFF000000u | (a & 0x00FFFFFFu);
        target[1] = 0xFF000000u | (a >> 24) | ((b & 0xFFFFu) << 8);
        target[2] = 0xFF000000u | (b >> 16) | ((c & 0xFFu) << 16);
        target[3] = 0xFF000000u | (c >> 8);
    }
    for (; x < width; ++x, source += 3, ++target)
        *target =
            0xFF000000u | quint32(source[0]) | quint32(source[1]) << 8 | quint32(source[2]) << 16;
}

namespace {

// The 32-bit image that a raster painter writes into (a widget's backing
// store, or an image painted on directly), when converting straight into it
// is the same as drawing: no transformation beyond whole-pixel translation, no
// clipping but a single system rectangle. `allowed` is then the part of the
// surface that may be written, `offset` the painter's translation.
QImage* DirectSurface(QPainter& painter, QPoint& offset, QRect& allowed) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    QImage* surface = static_cast<QImage*>(device);
    if ((surface->format() != QImage::Format_RGB32 &&
         surface->format() != QImage::Format_ARGB32_Premultiplied) ||
        surface->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx()) ||
        transform.dy() != int(transform.dy()))
        return nullptr;
    const QRegion systemClip = engine->systemClip();
    if (systemClip.rectCount() > 1)
        return nullptr;
    offset = QPoint(int(transform.dx()), int(transform.dy()));
    allowed = systemClip.isEmpty() ? surface->rect() : systemClip.boundingRect() & surface->rect();
    return surface;
}

} // namespace

void TScreenImage::Paint(QPainter& painter, const QImage& image, QPoint origin,
                         const QRect& exposed) {
    const QRect target = QRect(origin, image.size()).intersected(exposed);
    if (target.isEmpty())
        return;
    if (image.format() != QImage::Format_BGR888) {
        painter.drawImage(target.topLeft(), image, target.translated(-origin));
        return;
    }
    QPoint offset;
    QRect allowed;
    if (QImage* surface = DirectSurface(painter, offset, allowed)) {
        // The surface is 0xffRRGGBB words already: convert straight into it.
        const QRect device = target.translated(offset) & allowed;
        const QPoint sourceTopLeft = device.topLeft() - offset - origin;
        for (int y = 0; y < device.height(); ++y)
            ConvertBgrRow(
                image.constScanLine(sourceTopLeft.y() + y) + size_t(sourceTopLeft.x()) * 3,
                reinterpret_cast<quint32*>(surface->scanLine(device.top() + y)) + device.left(),
                device.width());
        return;
    }
    if (Buffer.width() < target.width() || Buffer.height() < target.height())
        Buffer = QImage(std::max(Buffer.width(), target.width()),
                        std::max(Buffer.height(), target.height()), QImage::Format_RGB32);
    const QRect source = target.translated(-origin);
    for (int y = 0; y < source.height(); ++y)
        ConvertBgrRow(image.constScanLine(source.top() + y) + size_t(source.left()) * 3,
                      reinterpret_cast<quint32*>(Buffer.scanLine(y)), source.width());
    painter.drawImage(target.topLeft(), Buffer, QRect(0, 0, target.width(), target.height()));
}

} // namespace zv
