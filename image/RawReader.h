// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// How a camera's raw file becomes samples.
enum class TRawReading {
    // The sensor's blue photosites, linear: each pixel takes the blue
    // photosite of its 2 x 2 colour block, with the black level taken off
    // and the white level scaled to 65535, one channel.
    LinearBlue,
    // The raw converter's development with the camera's white balance, to
    // 16-bit RGB.
    Developed,
};

// Reads the raw file content data far enough to tell its size (the
// developed picture's, the camera's orientation not applied) and samples.
// Throws EImageError naming fileName with the converter's reason for a file
// it cannot read, or when LinearBlue is asked of a sensor without a 2 x 2
// colour pattern that holds blue.
TSampleFormat ReadRawFormat(const std::vector<uint8_t>& data, const std::string& fileName,
                            TRawReading reading);

// Decodes data the way reading says and gives sink its rows top-down, on the
// scale 0 to 65535. Throws EImageError naming fileName with the reason.
void DecodeRaw(const std::vector<uint8_t>& data, const std::string& fileName, TRawReading reading,
               const TSampleRowSink& sink);

// 65535 * max(0, raw - black) / (white - black) rounded half to even, at most
// 65535; white must exceed black.
uint16_t LinearLevel(uint32_t raw, uint32_t black, uint32_t white);

} // namespace zv
