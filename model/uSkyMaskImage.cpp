// SPDX-License-Identifier: MIT
#include "model/uSky.h"

#include "image/FileBytes.h"
#include "image/PngReader.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"

#include <cstdlib>
#include <vector>

namespace zv {

void TSky::LoadMaskImage(const std::string& fileName) {
    std::vector<uint8_t> data;
    ReadFileBytes(fileName, data);
    const TSampleFormat format = ReadPngFormat(data, fileName);
    const TBitmap& bw = Photograph->ColorImageRef();
    // Kept in 64 bits so that the cross products below cannot overflow. Against 1000 x 750, a 4000
    // x 2980 mask differs by 20,000 and passes the limit of 30,000; 4000 x 2900 differs by 100,000
    // and is refused.
    const int64_t width = bw.Width();
    const int64_t height = bw.Height();
    // The photograph's size or its reduced size: the same shape either way,
    // read at the reduced image's pixels.
    if (width <= 0 || height <= 0 ||
        std::llabs(int64_t(format.Width) * height - int64_t(format.Height) * width) >
            (int64_t(format.Width) * height) / 100)
        throw EImageError("Mask image " + fileName + " is not of the photograph's shape", fileName,
                          "the mask image is " + std::to_string(format.Width) + " x " +
                              std::to_string(format.Height) + " pixels, the photograph " +
                              std::to_string(width) + " x " + std::to_string(height) +
                              " at its reduction");
    // Reached only after the shape check, so a file refused there leaves the earlier mask in
    // place.
    MaskImage.Reset(int32_t(width), int32_t(height));
    MaskBuilt = false;
    // The reduced rows that each mask row falls on, nearest pixel.
    int64_t nextRow = 0;
    // Needs the rows in ascending order, since nextRow only moves forward. From 3000 rows to 750,
    // reduced row 1 waits for mask row 4; a mask smaller than the reduced image fills several
    // reduced rows from one.
    DecodePng(data, fileName, [&](int row, const uint16_t* samples) {
        for (; nextRow < height && nextRow * format.Height / height == row; ++nextRow)
            for (int64_t x = 0; x < width; ++x) {
                const uint16_t* p = samples + (x * format.Width / width) * format.Channels;
                bool black = true;
                // One nonzero channel is enough to leave the pixel unmasked.
                for (int c = 0; c < format.Channels; ++c)
                    black = black && p[c] == 0;
                if (black)
                    MaskImage.Mark(int32_t(x), int32_t(nextRow));
            }
    });
}

} // namespace zv
