// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"
#include "platform/RowsDone.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class TFileStream;

struct TJpegSize {
    int Width = 0;
    int Height = 0;
    // The decoder's whole-picture coefficient buffers, which progressive and
    // multi-scan files need; 0 when it decodes in one pass.
    int64_t CoefficientBytes = 0;
};

// The JPEG data a reader reads: a file's content in memory, or the file
// itself, read in pieces as the decoder needs them. A file read again has
// the header it was opened with (Expected), which a decode that finds
// another refuses: what was reserved for the picture was reserved for that.
struct TJpegInput {
    TJpegInput(const std::vector<uint8_t>& bytes) : Bytes(&bytes) {}
    TJpegInput(TFileStream& stream, const TJpegSize* expected = nullptr)
        : Stream(&stream), Expected(expected) {}
    const std::vector<uint8_t>* Bytes = nullptr;
    TFileStream* Stream = nullptr;
    const TJpegSize* Expected = nullptr;
};

// Reads the header of the JPEG file content data. Throws EImageError naming
// fileName when the header cannot be read or the picture would be too large;
// a file read in pieces throws its EInOutError when it cannot be read.
TJpegSize ReadJpegHeader(const TJpegInput& data, const std::string& fileName);

// A decode's own row tables, kept by a caller that decodes picture after
// picture so that they are allocated again only for a larger one.
struct TJpegDecodeBuffers {
    std::vector<int64_t> Offsets;     // source byte of each target pixel, when sampling
    std::vector<uint8_t> Row;         // one source row, when sampling
    std::vector<uint8_t*> RowTargets; // every target row, when decoding straight into it
    std::vector<uint8_t> Input;       // a piece of a file read in pieces
};

// Told each full-size source row (3 bytes a pixel, B G R) as the decoder
// gives it, before it is sampled, for a caller that keeps a little of it.
using TSourceRows = std::function<void(int y, const uint8_t* row)>;

// Decodes data at full size into 8-bit colour (grayscale pictures too) and
// point-samples it into target, which is resized to width x height. Rows are
// decoded straight into target when the sizes are equal, otherwise through a
// one-row buffer, so no full-size temporary exists. Any loss of picture data
// (a truncated or corrupt file) throws EImageError naming fileName; target's
// content is then undefined; a file read in pieces throws its EInOutError
// when it cannot be read.
// rowsDone, when given, is told each range of target rows as soon as it is
// complete, in order, while their bytes are still in the cache. buffers, when
// given, are the row tables to use. sourceRows, when given, is told every
// source row while sampling; a decode at full size tells it nothing, as the
// target holds every row then.
// stripRows, when above 0 with rowsDone given and below height, makes target
// a strip of that many rows instead, for a caller that keeps nothing of the
// colour rows but what rowsDone makes of them: row y is written to the
// strip's row y % stripRows, and rowsDone is told every row before the
// decode writes over it, and before it writes 32 rows more: a caller that
// hands the rows to another thread makes rowsDone wait until that thread has
// read all but the last stripRows - 32 of them.
void DecodeJpeg(const TJpegInput& data, const std::string& fileName, TBitmap& target, int width,
                int height, const TRowsDone& rowsDone = {}, TJpegDecodeBuffers* buffers = nullptr,
                const TSourceRows* sourceRows = nullptr, int stripRows = 0);

} // namespace zv
