// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Reads the first picture of the TIFF file content data: 8 or 16 bits per
// sample, unsigned, grey (black is 0) or RGB, in strips or tiles, with any
// compression libtiff decodes (none, LZW, Deflate, PackBits among them);
// extra samples such as alpha are left out. Anything else, and a broken
// header, throws EImageError naming fileName with the reason.
TSampleFormat ReadTiffFormat(const std::vector<uint8_t>& data, const std::string& fileName);

// Decodes data and gives sink its rows top-down on the scale of
// ReadTiffFormat: a row at a time from strips, a band of tiles at a time
// from tiles. Any loss of picture data throws EImageError naming fileName
// with libtiff's reason.
void DecodeTiff(const std::vector<uint8_t>& data, const std::string& fileName,
                const TSampleRowSink& sink);

} // namespace zv
