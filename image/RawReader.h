// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LibRaw;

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

// ReadRawFormat and DecodeRaw with one converter kept from file to file, so
// that a load opens its file once: Decode unpacks what Open opened, and opens
// the file again only when it was decoded already. The converter and the
// decoder's tables keep their memory; the sensor data is let go after each
// decode. data must stay unchanged from Open to the Decode calls after it.
class TRawDecoder {
public:
    TRawDecoder();
    ~TRawDecoder();
    TRawDecoder(const TRawDecoder&) = delete;
    TRawDecoder& operator=(const TRawDecoder&) = delete;

    TSampleFormat Open(const std::vector<uint8_t>& data, const std::string& fileName,
                       TRawReading reading);
    void Decode(const std::vector<uint8_t>& data, const std::string& fileName, TRawReading reading,
                const TSampleRowSink& sink);
    // Lets go of the file opened, so that the next Decode opens it again.
    void Close();

private:
    void DecodeLinearBlue(const TSampleFormat& format, const std::string& fileName,
                          const TSampleRowSink& sink);

    std::unique_ptr<LibRaw> Raw;
    bool Opened = false; // Open read the header and nothing has been unpacked since
    TSampleFormat Format;
    TRawReading Reading = TRawReading::LinearBlue;
    // Every photosite value's linear level for the black and white below.
    std::vector<uint16_t> Levels;
    uint32_t LevelsBlack = 0;
    uint32_t LevelsWhite = 0;
    std::vector<uint16_t> Row;
};

// 65535 * max(0, raw - black) / (white - black) rounded half to even, at most
// 65535; white must exceed black.
uint16_t LinearLevel(uint32_t raw, uint32_t black, uint32_t white);

} // namespace zv
