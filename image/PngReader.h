// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Reads the header of the PNG file content data: size, channels (grey 1,
// colour and palette 3; alpha is left out) and scale (255 for up to 8 bits
// per channel, 65535 for 16). Throws EImageError naming fileName for a file
// that is not a PNG, a broken header or a picture too large to decode.
TSampleFormat ReadPngFormat(const std::vector<uint8_t>& data, const std::string& fileName);

// Decodes data and gives sink its rows top-down on the scale of ReadPngFormat:
// a row at a time for a plain file, after the last pass for an interlaced
// one. Any loss of picture data throws EImageError naming fileName with
// libpng's reason; the rows given before it are then all there is.
void DecodePng(const std::vector<uint8_t>& data, const std::string& fileName,
               const TSampleRowSink& sink);

} // namespace zv
