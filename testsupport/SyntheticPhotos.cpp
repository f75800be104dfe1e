// SPDX-License-Identifier: MIT
#include "testsupport/SyntheticPhotos.h"

#include "image/JpegWriter.h"
#include "platform/Bitmap.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zv::test {

namespace {

// Paints repeatable synthetic canopy photographs and saves them as JPEG or BMP. PaintBlobs
// collects soft discs from a seeded number generator in a coverage map and then blends sky into
// canopy by it, while PaintRings computes each pixel directly from its position and the seed.
// WriteTestJpeg and WriteTestBmp paint the same pixels for the same seed and size, so their files
// differ only by the encoding. TPhotoFolder fills a scratch folder that it owns.
void PaintBlobs(TBitmap& bitmap, int seed) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    std::vector<float> cover(size_t(width) * size_t(height), 0.0f);
    // Unsigned arithmetic wraps by definition, so the whole number sequence follows from the seed
    // alone.
    unsigned state = unsigned(seed) * 2654435761u + 12345u;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The middle bits are used because the lowest bits of such a generator repeat after a few
        // steps; the result is at least 0 and below 1.
        return double((state >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < 24; ++i) {
        // The calls draw from one sequence, so adding or reordering them changes the layouts of
        // all seeds. At width 1200 the radius lies between 20 and 170.
        const double cx = next() * width, cy = next() * height, r = 20 + next() * width / 8;
        const int x0 = std::max(0, int(cx - 1.5 * r)), x1 = std::min(width, int(cx + 1.5 * r) + 1);
        const int y0 = std::max(0, int(cy - 1.5 * r)), y1 = std::min(height, int(cy + 1.5 * r) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float& c = cover[size_t(y) * size_t(width) + size_t(x)];
                // Coverage is full up to half the radius and fades to nothing at 1.5 times it:
                // with r = 100 it is 1 at 50, 0.5 at 100 and 0 at 150. The larger value wins where
                // discs overlap, so coverage stays within 0 to 1.
                c = std::max(c, float(std::clamp(1.5 - std::hypot(x - cx, y - cy) / r, 0.0, 1.0)));
            }
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const float* c = &cover[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            // Sky blue-white, canopy dark green, a soft edge in between.
            row[3 * x + 0] = uint8_t(250 - 230 * c[x]);
            row[3 * x + 1] = uint8_t(235 - 175 * c[x]);
            row[3 * x + 2] = uint8_t(215 - 185 * c[x]);
        }
    }
}

// Sky with dark rings and stripes of canopy, shifted per photograph so that
// no two files are alike.
void PaintRings(TBitmap& bitmap, int seed) {
    const int width = bitmap.Width(), height = bitmap.Height();
    // The product is taken before the remainder: seed 6 moves the centre by 222 % 200 = 22 and 318
    // % 150 = 18 pixels.
    const int cx = width / 2 + 37 * seed % 200, cy = height / 2 + 53 * seed % 150;
    const int64_t ring = int64_t(width) * width / 1000;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const int64_t dy = y - cy;
        for (int x = 0; x < width; ++x) {
            const int64_t dx = x - cx;
            // Dividing the squared distance needs no square root and makes the rings thinner
            // outwards; at width 1200 one ring spans 1440 squared pixels. One ring in seven is
            // canopy, and the seed chooses which.
            const bool canopy = (dx * dx + dy * dy) / ring % 7 == seed % 7 || (x + 2 * y) % 97 < 20;
            row[3 * x + 0] = canopy ? 30 : 245;
            row[3 * x + 1] = canopy ? 70 : 230;
            row[3 * x + 2] = canopy ? 25 : 210;
        }
    }
}

} // namespace

void WriteTestJpeg(const std::string& path, int seed, int width, int height) {
    TBitmap bitmap(width, height);
    PaintBlobs(bitmap, seed);
    SaveJpeg(bitmap, path, 90);
}

void WriteTestBmp(const std::string& path, int seed, int width, int height) {
    TBitmap bitmap(width, height);
    PaintBlobs(bitmap, seed);
    if (!bitmap.Image().save(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("cannot write " + path);
}

void WriteSyntheticPhotos(const std::string& folder, int count, int width, int height) {
    // One bitmap serves all photographs, since PaintRings writes every pixel and leaves nothing of
    // the one before.
    TBitmap bitmap(width, height);
    for (int i = 0; i < count; ++i) {
        PaintRings(bitmap, i);
        // Counting from 1000 keeps the names in numeric order when sorted as text, up to
        // photo9999.
        SaveJpeg(bitmap, folder + "/photo" + std::to_string(1000 + i) + ".jpg", 90);
    }
}

TPhotoFolder::TPhotoFolder(int count, int width, int height) {
    WriteSyntheticPhotos(Scratch.Path(), count, width, height);
}

} // namespace zv::test
