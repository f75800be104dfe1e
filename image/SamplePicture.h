// SPDX-License-Identifier: MIT
#pragma once

#include "image/RawReader.h"
#include "image/SampleRows.h"
#include "platform/Bitmap.h"
#include "platform/RowsDone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The file kinds whose decoders give rows of samples on their own scale.
enum class TSampleFileKind { Png, Tiff, Raw };

// What drawing sample pictures keeps from one photograph to the next: the
// raw converter, opened by ReadSampleFormat for the draw that follows, and
// the table of sampled columns.
struct TSampleDrawBuffers {
    TRawDecoder Raw;
    std::vector<int> Columns;
};

// The format that decoding data will give. Throws EImageError naming fileName.
TSampleFormat ReadSampleFormat(TSampleFileKind kind, const std::vector<uint8_t>& data,
                               const std::string& fileName, TRawReading raw,
                               TSampleDrawBuffers& buffers);

// Bytes a decode holds besides the file and the targets: its row buffers, a
// whole interlaced PNG, the raw converter's sensor data and development.
int64_t SampleDecodeBytes(TSampleFileKind kind, const TSampleFormat& format, TRawReading raw);

// Decodes data, whose format ReadSampleFormat gave as source, and
// point-samples it to width x height: into target, when given, as 8-bit
// colour for the screen (grey as three equal bytes), and, when samples is
// given, into samples on the source's own scale. Rows are sampled as they
// are decoded; rowsDone is told the rows as they are complete. Throws
// EImageError naming fileName; the targets' content is then undefined.
void DrawSamplePicture(TSampleFileKind kind, const std::vector<uint8_t>& data,
                       const std::string& fileName, TRawReading raw, const TSampleFormat& source,
                       TBitmap* target, int width, int height, TSampleImage* samples,
                       TSampleDrawBuffers& buffers, const TRowsDone& rowsDone = {});

// Writes width pixels of 8-bit screen colour (blue, green, red; grey as
// three equal bytes) from samples of channels 1 or 3 (red, green, blue) on
// the scale 0 to maxValue (255 or 65535): pixel x from sample pixel
// columns[x], or from pixel x when columns is null. A level v shows as
// round(v * 255 / maxValue), halves up. stream: a row of a picture too large
// to stay in the cache, written past it where the processor can.
void ScreenRow(const uint16_t* samples, int channels, int maxValue, const int* columns, int width,
               uint8_t* target, bool stream = false);

// Copies count samples as memcpy does, past the cache where the processor
// can: for a picture too large to stay in it, so that writing a row does not
// first read it from memory.
void StreamSamples(const uint16_t* from, size_t count, uint16_t* to);

} // namespace zv
