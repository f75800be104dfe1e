// SPDX-License-Identifier: MIT
#include "SyntheticPhotos.h"

#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/UniqueFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zv::bench {

namespace {

// Sky with dark rings and stripes of canopy, shifted per photograph so that
// no two files are alike.
void Paint(TBitmap& bitmap, int seed) {
    const int width = bitmap.Width(), height = bitmap.Height();
    // Seed moves the centre by remainders, so it stays within 199 pixels right and 149 down: seed
    // 6 gives 222 % 200 = 22 across.
    const int cx = width / 2 + 37 * seed % 200, cy = height / 2 + 53 * seed % 150;
    // Dividing the squared distance by this makes bands of equal area that thin outwards: width
    // 1000 puts their edges near radii 32, 45 and 55.
    const int64_t ring = int64_t(width) * width / 1000;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const int64_t dy = y - cy;
        for (int x = 0; x < width; ++x) {
            const int64_t dx = x - cx;
            // One band in seven is dark, plus 20 of every 97 steps along the slant.
            const bool canopy = (dx * dx + dy * dy) / ring % 7 == seed % 7 || (x + 2 * y) % 97 < 20;
            row[3 * x + 0] = canopy ? 30 : 245;
            row[3 * x + 1] = canopy ? 70 : 230;
            row[3 * x + 2] = canopy ? 25 : 210;
        }
    }
}

} // namespace

void WriteSyntheticPhotos(const std::string& folder, int count, int width, int height) {
    TBitmap bitmap(width, height);
    for (int i = 0; i < count; ++i) {
        // Every pixel is overwritten, so one bitmap serves all photographs.
        Paint(bitmap, i);
        // Starting at 1000 keeps name order equal to number order for up to 9000 files.
        SaveJpeg(bitmap, folder + "/photo" + std::to_string(1000 + i) + ".jpg", 90);
    }
}

TPhotoFolder::TPhotoFolder(int count, int width, int height) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string();
    if (!zv::MakeUniqueFolder(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    // Taken after the call, which fills in the pattern's final name.
    Folder = pattern;
    WriteSyntheticPhotos(Folder, count, width, height);
}

TPhotoFolder::~TPhotoFolder() {
    std::filesystem::remove_all(Folder);
}

} // namespace zv::bench
