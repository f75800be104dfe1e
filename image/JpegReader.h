#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct TJpegSize {
    int Width = 0;
    int Height = 0;
};

// Reads the header of the JPEG file content data. Throws EImageError naming
// fileName when the header cannot be read or the picture would be too large.
TJpegSize ReadJpegHeader(const std::vector<uint8_t>& data, const std::string& fileName);

// Decodes data at full size into 8-bit colour (grayscale pictures too) and
// point-samples it into target, which is resized to width x height. Rows are
// decoded straight into target when the sizes are equal, otherwise through a
// one-row buffer, so no full-size temporary exists. Any loss of picture data
// (a truncated or corrupt file) throws EImageError naming fileName; target's
// content is then undefined.
void DecodeJpeg(const std::vector<uint8_t>& data, const std::string& fileName, TBitmap& target,
                int width, int height);

} // namespace zv
