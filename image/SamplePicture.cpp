// SPDX-License-Identifier: MIT
#include "image/SamplePicture.h"

#include "image/PngReader.h"
#include "image/PointSampling.h"
#include "image/TiffReader.h"

#include <cstring>

namespace zv {

TSampleFormat ReadSampleFormat(TSampleFileKind kind, const std::vector<uint8_t>& data,
                               const std::string& fileName, TRawReading raw) {
    switch (kind) {
    case TSampleFileKind::Png:
        return ReadPngFormat(data, fileName);
    case TSampleFileKind::Tiff:
        return ReadTiffFormat(data, fileName);
    case TSampleFileKind::Raw:
        break;
    }
    return ReadRawFormat(data, fileName, raw);
}

int64_t SampleDecodeBytes(TSampleFileKind kind, const TSampleFormat& format, TRawReading raw) {
    const int64_t pixels = int64_t(format.Width) * format.Height;
    const int64_t row = int64_t(format.Width) * format.Channels * 2 * 2;
    switch (kind) {
    case TSampleFileKind::Png:
        // An interlaced file is decoded whole before its first row is final.
        return row + pixels * format.Channels * 2;
    case TSampleFileKind::Tiff:
        return row * 2; // a band of tiles is counted with the row buffers
    case TSampleFileKind::Raw:
        break;
    }
    // The sensor's photosites; a development adds four 16-bit channels per
    // pixel and its 16-bit RGB picture.
    return raw == TRawReading::LinearBlue ? pixels * 2 + row : pixels * (2 + 8 + 6) + row;
}

void DrawSamplePicture(TSampleFileKind kind, const std::vector<uint8_t>& data,
                       const std::string& fileName, TRawReading raw, const TSampleFormat& source,
                       TBitmap& target, int width, int height, TSampleImage* samples,
                       const TRowsDone& rowsDone) {
    target.SetSize(width, height);
    if (samples)
        samples->SetFormat({width, height, source.Channels, source.MaxValue});
    if (target.Empty())
        return;
    const int channels = source.Channels;
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = SampleIndex(x, width, source.Width);
    // The screen's 8-bit rendering of every level, rounded.
    const uint32_t maxValue = uint32_t(source.MaxValue);
    std::vector<uint8_t> screen(size_t(maxValue) + 1);
    for (uint32_t v = 0; v <= maxValue; ++v)
        screen[v] = uint8_t((v * 255 + maxValue / 2) / maxValue);
    const bool sameWidth = width == source.Width;
    int next = 0; // the next target row to fill
    auto sink = [&](int sourceRow, const uint16_t* values) {
        int first = next;
        while (next < height && SampleIndex(next, height, source.Height) == sourceRow) {
            uint8_t* out = target.ScanLine(next);
            uint16_t* kept = samples ? samples->Row(next) : nullptr;
            if (channels == 3) {
                for (int x = 0; x < width; ++x) {
                    const uint16_t* in = values + size_t(columns[size_t(x)]) * 3;
                    out[3 * x] = screen[in[2]]; // blue, green, red
                    out[3 * x + 1] = screen[in[1]];
                    out[3 * x + 2] = screen[in[0]];
                }
            } else {
                for (int x = 0; x < width; ++x)
                    std::memset(out + 3 * x, screen[values[columns[size_t(x)]]], 3);
            }
            if (kept && sameWidth) {
                std::memcpy(kept, values, size_t(width) * channels * sizeof(uint16_t));
            } else if (kept) {
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < channels; ++c)
                        kept[size_t(x) * channels + c] =
                            values[size_t(columns[size_t(x)]) * channels + c];
            }
            ++next;
        }
        if (rowsDone && next > first)
            rowsDone(first, next - first);
    };
    switch (kind) {
    case TSampleFileKind::Png:
        DecodePng(data, fileName, sink);
        break;
    case TSampleFileKind::Tiff:
        DecodeTiff(data, fileName, sink);
        break;
    case TSampleFileKind::Raw:
        DecodeRaw(data, fileName, raw, sink);
        break;
    }
}

} // namespace zv
