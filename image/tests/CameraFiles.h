// SPDX-License-Identifier: MIT
#pragma once

#include "image/SampleRows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Files of the kinds the sample readers take, written here with libpng and
// libtiff: for the readers' tests and as the fuzzers' seeds.
namespace zv::test {

// A picture of samples on its own scale, rows top-down, channels interleaved.
struct TSamples {
    TSampleFormat Format;
    std::vector<uint16_t> Values;
    uint16_t At(int x, int y, int c) const {
        return Values[(size_t(y) * Format.Width + x) * Format.Channels + c];
    }
};

// Deterministic samples that use the whole scale, different in every channel.
TSamples MakeSamples(int width, int height, int channels, int maxValue);

// colorType: PNG_COLOR_TYPE_GRAY, _RGB, _RGB_ALPHA or _PALETTE (8 bits, the
// samples' first channel as the index into a palette i, 255 - i, i / 2).
std::vector<uint8_t> WritePng(const TSamples& s, int colorType, bool interlaced);

// Strips of five rows, or tiles of 16 x 16, with a libtiff compression.
void WriteTiff(const std::string& path, const TSamples& s, uint16_t compression, bool tiled);

inline constexpr uint16_t DngBlack = 256;
inline constexpr uint16_t DngWhite = 15000;

// How a DNG holds its photosites.
enum class TDngData {
    Plain,
    // Lossless JPEG: Huffman-coded differences, as most cameras' DNGs hold them.
    LosslessJpeg,
};

// A DNG of a synthetic sensor, RGGB, with 14-bit photosites around a black
// and a white level, some of them saturated; returns the photosites.
std::vector<uint16_t> WriteDng(const std::string& path, int width, int height,
                               TDngData data = TDngData::Plain);

// file (a JPEG's bytes) with an EXIF record of the given entries: Exiv2 keys
// and values as Exiv2 reads them ("42/1 2/1 30/1" for a position).
std::vector<uint8_t> WithExif(const std::vector<uint8_t>& file,
                              const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace zv::test
