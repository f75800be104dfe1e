// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "web/uGrid.h"

#include <fstream>
#include <sstream>

namespace zv::test {

namespace {

// Builds test pictures byte by byte and splits saved text into lines. WriteBmp puts down a BMP
// header in little-endian order through PutLe, then the rows that a pixel rule colours;
// LoadPicture writes such a file to the scratch folder and loads it into the model.
// LoadCellPattern must set the web before it makes the picture, because its rule asks the web
// which cell a pixel belongs to.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

} // namespace

void WriteBmp(const std::string& path, int width, int height, const TPixelRule& white) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 201 needs 603 bytes and takes 604.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    std::string data;
    data += "BM";
    // File size: 14 bytes of file header and 40 of info header come before the pixels.
    PutLe(data, 54 + imageBytes, 4);
    PutLe(data, 0, 4);
    PutLe(data, 54, 4);
    PutLe(data, 40, 4);
    PutLe(data, uint32_t(width), 4);
    PutLe(data, uint32_t(height), 4);
    PutLe(data, 1, 2);
    PutLe(data, 24, 2);
    PutLe(data, 0, 4);
    PutLe(data, imageBytes, 4);
    PutLe(data, 2835, 4);
    PutLe(data, 2835, 4);
    PutLe(data, 0, 4);
    PutLe(data, 0, 4);
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (white(x, y))
                row.replace(size_t(x) * 3, 3, "\xFF\xFF\xFF");
        data += row;
    }
    WriteFile(path, data);
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // The rest is kept as a line and the loop left, since npos + 2 would wrap round to 1
            // and the scan would start over.
            ADD_FAILURE() << "last line has no CR LF";
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    return lines;
}

void SkyTest::LoadPicture(int width, int height, const TPixelRule& white) {
    const std::string path = PathOf("picture.bmp");
    WriteBmp(path, width, height, white);
    Sky.LoadPhotograph(path);
}

void SkyTest::LoadCellPattern(const TGridLoc& loc, const std::function<bool(int cell)>& open) {
    Sky.SetGridLoc(loc);
    const TGrid& grid = Sky.GridRef();
    const int64_t r = loc.Radius;
    // The size puts the web's centre on the middle pixel: a centre of 100 gives a width of 201,
    // with 100 pixels on either side.
    LoadPicture(loc.CenterX * 2 + 1, loc.CenterY * 2 + 1, [&](int x, int y) {
        const int64_t dx = x - loc.CenterX;
        const int64_t dy = y - loc.CenterY;
        // The circle is tested first, so open is asked only about pixels inside it.
        return dx * dx + dy * dy <= r * r && open(grid.CellIndexAt(x, y));
    });
}

} // namespace zv::test
