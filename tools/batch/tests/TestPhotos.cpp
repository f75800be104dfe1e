// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"

#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/UniqueFolder.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zv::batch::test {

namespace fs = std::filesystem;

TTempDir::TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "zv-batch-XXXXXX").string();
    if (!MakeUniqueFolder(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = pattern + "/";
}

TTempDir::~TTempDir() {
    std::error_code ignored; // a test that failed half-way may leave odd permissions
    fs::remove_all(Folder, ignored);
}

namespace {

void Paint(TBitmap& bitmap, int seed) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    std::vector<float> cover(size_t(width) * size_t(height), 0.0f);
    unsigned state = unsigned(seed) * 2654435761u + 12345u;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < 24; ++i) {
        const double cx = next() * width, cy = next() * height, r = 20 + next() * width / 8;
        const int x0 = std::max(0, int(cx - 1.5 * r)), x1 = std::min(width, int(cx + 1.5 * r) + 1);
        const int y0 = std::max(0, int(cy - 1.5 * r)), y1 = std::min(height, int(cy + 1.5 * r) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float& c = cover[size_t(y) * size_t(width) + size_t(x)];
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

} // namespace

void WriteTestJpeg(const std::string& path, int seed, int width, int height) {
    TBitmap bitmap(width, height);
    Paint(bitmap, seed);
    SaveJpeg(bitmap, path, 90);
}

void WriteTestBmp(const std::string& path, int seed, int width, int height) {
    TBitmap bitmap(width, height);
    Paint(bitmap, seed);
    if (!bitmap.Image().save(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

std::vector<std::string> FirstRowFields(const std::string& table) {
    const size_t start = table.find('\n') + 1;
    return Split(table.substr(start, table.find('\n', start) - start), '\t');
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::pair<std::string, std::string>> FolderContent(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> content;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        content.emplace_back(entry.path().string(),
                             entry.is_regular_file() ? ReadFile(entry.path().string()) : "");
    std::sort(content.begin(), content.end());
    return content;
}

} // namespace zv::batch::test
