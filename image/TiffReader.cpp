// SPDX-License-Identifier: MIT
#include "image/TiffReader.h"

#include "image/ImageLimits.h"
#include "platform/Errors.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zv {

namespace {

// Reads TIFF pictures through libtiff from bytes already in memory and hands them on as rows of
// 8-bit or 16-bit samples. Both entry points follow one path: Open connects libtiff to the
// callbacks over a TTiffSource, then ReadLayout refuses pictures the decoder does not handle.
// ReadTiffFormat stops there; DecodeTiff goes on through strips or tiles and tells the sink the
// rows from the top down. The TTiffSource carries the read position and the first libtiff error,
// so it has to outlive the TIFF handle. Failures end in an EImageError that quotes that first
// error where there is one.
[[noreturn]] void Fail(const std::string& fileName, const std::string& problem) {
    throw EImageError("Cannot read the TIFF picture \"" + fileName + "\": " + problem, fileName,
                      problem);
}

// The file in memory, and the first error libtiff reported while reading it
// (its later ones follow from that one).
struct TTiffSource {
    std::string FileName; // libtiff names the file in some of its messages
    // Borrowed from the caller's vector, which has to stay unchanged until the handle is closed.
    const uint8_t* Data = nullptr;
    toff_t Size = 0;
    toff_t At = 0;
    std::string Reason;
};

// Works like a file read: a request reaching past the end is cut short and one starting there
// gives 0 bytes, so a truncated file shows up as a short read. With Size 100 and At 90, asking for
// 20 bytes copies 10 and leaves At at 100.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
    auto* source = static_cast<TTiffSource*>(handle);
    if (count < 0 || source->At >= source->Size)
        return 0;
    const toff_t n = std::min<toff_t>(toff_t(count), source->Size - source->At);
    std::memcpy(out, source->Data + source->At, size_t(n));
    source->At += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return 0;
}

// Does not hold the position within the data; ReadProc copes with one beyond the end by giving 0
// bytes. SEEK_SET keeps the base of 0.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TTiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = source->At;
    else if (whence == SEEK_END)
        base = source->Size;
    source->At = base + offset;
    return source->At;
}

// Nothing to release, as the bytes belong to the caller.
int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t handle) {
    return static_cast<TTiffSource*>(handle)->Size;
}

// Called by libtiff with the TTiffSource that Open registered. Only the first message is kept, cut
// to 299 characters if longer.
int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* source = static_cast<TTiffSource*>(user);
    if (source->Reason.empty()) {
        char text[300];
        std::vsnprintf(text, sizeof text, format, args);
        source->Reason = text;
        // Fail puts the file name into its own message, so a leading "name: " from libtiff would
        // repeat it.
        const std::string prefix = source->FileName + ": ";
        if (source->Reason.rfind(prefix, 0) == 0)
            source->Reason.erase(0, prefix.size());
    }
    // Nonzero tells libtiff the message is dealt with, so its global handler does not print it as
    // well.
    return 1;
}

// Warnings are dropped: the picture can still be read, and they must not end up as the reason of a
// later failure.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

struct TTiffLayout {
    TSampleFormat Format;
    int SamplesPerPixel = 0; // stored, extra samples included
    int BytesPerSample = 0;
    bool Tiled = false;
    uint32_t TileWidth = 0;
    uint32_t TileHeight = 0;
};

// The source is filled in before the open call because libtiff already reads the header and first
// directory through the callbacks there. The handle keeps the address of source, so callers
// declare source first and the handle is destroyed before it.
TTiffHandle Open(TTiffSource& source, const std::vector<uint8_t>& data,
                 const std::string& fileName) {
    source.FileName = fileName;
    source.Data = data.data();
    source.Size = data.size();
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    // Handlers set per handle, not globally, keep the errors of pictures decoded at the same time
    // apart.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &source);
    // No strip, tile or tag of a real photograph needs more at once.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(1) << 30);
    // "m": never map the file; the bytes are already in memory.
    TTiffHandle tiff(TIFFClientOpenExt(fileName.c_str(), "rm", &source, ReadProc, WriteProc,
                                       SeekProc, CloseProc, SizeProc, nullptr, nullptr,
                                       options.get()));
    if (!tiff)
        Fail(fileName, source.Reason.empty() ? "Not a TIFF file" : source.Reason);
    return tiff;
}

// Gathers what decoding needs and throws for any layout the row loops do not cover, so that they
// need not check again.
TTiffLayout ReadLayout(TIFF* tiff, const std::string& fileName) {
    // libtiff writes through these pointers by each tag's own type, so the 32-bit and 16-bit
    // widths have to match the tags. A missing size tag leaves 0, which is refused below.
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG,
             sampleFormat = SAMPLEFORMAT_UINT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    // This tag has no default in libtiff, and without it the meaning of the samples is unknown.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        Fail(fileName, "no photometric interpretation");
    // Both sizes become int below, so larger values are refused before the casts.
    if (width == 0 || height == 0 || width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
        Fail(fileName, "no picture size");
    if (bits != 8 && bits != 16)
        Fail(fileName, std::to_string(bits) + " bits per sample (8 or 16 are read)");
    if (sampleFormat != SAMPLEFORMAT_UINT)
        Fail(fileName, "samples that are not unsigned integers");
    if (planar != PLANARCONFIG_CONTIG)
        Fail(fileName, "colour planes stored apart");
    TTiffLayout layout;
    // More samples than needed are accepted, such as RGB with alpha: 4 are stored and TakeChannels
    // keeps the first 3.
    if (photometric == PHOTOMETRIC_MINISBLACK && samples >= 1)
        layout.Format.Channels = 1;
    else if (photometric == PHOTOMETRIC_RGB && samples >= 3)
        layout.Format.Channels = 3;
    else
        Fail(fileName, "neither grey with black at 0 nor RGB");
    CheckDecodedSize(width, height, fileName);
    layout.Format.Width = int(width);
    layout.Format.Height = int(height);
    layout.Format.MaxValue = bits == 16 ? 65535 : 255;
    layout.SamplesPerPixel = samples;
    layout.BytesPerSample = bits / 8;
    layout.Tiled = TIFFIsTiled(tiff) != 0;
    if (layout.Tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.TileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout.TileHeight);
        // DecodeTiff divides by the tile width and steps by the tile height, so neither may be 0;
        // the upper bounds keep the tile and band buffers in proportion to the picture.
        if (layout.TileWidth == 0 || layout.TileHeight == 0 || layout.TileHeight > height * 2u ||
            layout.TileWidth > width * 2u + 16)
            Fail(fileName, "a tile size that does not fit the picture");
    }
    return layout;
}

// Copies the kept channels of count pixels of stored samples into out.
void TakeChannels(const uint8_t* in, const TTiffLayout& layout, int count, uint16_t* out) {
    const int keep = layout.Format.Channels;
    const int stride = layout.SamplesPerPixel;
    // Nothing to leave out or widen, so the pixels are copied in one piece. libtiff has already
    // put 16-bit samples into the machine's byte order.
    if (layout.BytesPerSample == 2 && keep == stride) {
        std::memcpy(out, in, size_t(count) * keep * sizeof(uint16_t));
    } else if (layout.BytesPerSample == 2) {
        const auto* in16 = reinterpret_cast<const uint16_t*>(in);
        for (int x = 0; x < count; ++x)
            for (int c = 0; c < keep; ++c)
                out[x * keep + c] = in16[size_t(x) * stride + c];
    } else {
        // 8-bit samples are widened but not scaled: 200 stays 200, matching a MaxValue of 255.
        for (int x = 0; x < count; ++x)
            for (int c = 0; c < keep; ++c)
                out[x * keep + c] = in[size_t(x) * stride + c];
    }
}

// Does not return, since Fail throws; the read loops rely on this to stop at the first bad row or
// tile.
void FailRead(const TTiffSource& source, const std::string& fileName) {
    Fail(fileName, source.Reason.empty() ? "the picture data cannot be decoded" : source.Reason);
}

} // namespace

// Reads only the directory; no pixel data is decoded.
TSampleFormat ReadTiffFormat(const std::vector<uint8_t>& data, const std::string& fileName) {
    TTiffSource source;
    TTiffHandle tiff = Open(source, data, fileName);
    return ReadLayout(tiff.get(), fileName).Format;
}

void DecodeTiff(const std::vector<uint8_t>& data, const std::string& fileName,
                const TSampleRowSink& sink) {
    TTiffSource source;
    TTiffHandle tiff = Open(source, data, fileName);
    const TTiffLayout layout = ReadLayout(tiff.get(), fileName);
    const TSampleFormat& format = layout.Format;
    std::vector<uint16_t> samples(size_t(format.Width) * size_t(format.Channels));
    if (!layout.Tiled) {
        // Held as 16-bit samples, which libtiff writes bytewise: a row of
        // 16-bit samples with no extra ones goes to the sink as it is.
        const size_t rowBytes = size_t(TIFFScanlineSize(tiff.get()));
        // TakeChannels and the sink read a full picture row from the buffer, so a shorter scanline
        // would be read past its end.
        if (rowBytes < size_t(format.Width) * layout.SamplesPerPixel * layout.BytesPerSample)
            Fail(fileName, "rows shorter than the picture is wide");
        // Rounded up to whole 16-bit words: a row of 9 bytes gets 5 words.
        std::vector<uint16_t> row((rowBytes + 1) / 2);
        const auto* bytes = reinterpret_cast<const uint8_t*>(row.data());
        const bool asRead = layout.BytesPerSample == 2 && layout.SamplesPerPixel == format.Channels;
        for (int y = 0; y < format.Height; ++y) {
            if (TIFFReadScanline(tiff.get(), row.data(), uint32_t(y), 0) < 0)
                FailRead(source, fileName);
            if (asRead) {
                sink(y, row.data());
                continue;
            }
            TakeChannels(bytes, layout, format.Width, samples.data());
            sink(y, samples.data());
        }
        return;
    }
    // One band of tiles at a time, as wide as the picture's tiles reach.
    const size_t tileBytes = size_t(TIFFTileSize(tiff.get()));
    const size_t pixelBytes = size_t(layout.SamplesPerPixel) * layout.BytesPerSample;
    if (tileBytes < size_t(layout.TileWidth) * layout.TileHeight * pixelBytes)
        Fail(fileName, "tiles smaller than their size says");
    std::vector<uint8_t> tile(tileBytes);
    // Rounded up to whole tiles, so the rightmost tile fits with its padding: a width of 1000 with
    // 256-wide tiles takes 4 tiles, or 1024 pixels a row.
    const size_t bandRowBytes = size_t((format.Width + layout.TileWidth - 1) / layout.TileWidth) *
                                layout.TileWidth * pixelBytes;
    std::vector<uint8_t> band(bandRowBytes * layout.TileHeight);
    for (uint32_t top = 0; top < uint32_t(format.Height); top += layout.TileHeight) {
        // The sink wants whole picture rows, so every tile across the band is placed before any
        // row is delivered.
        for (uint32_t left = 0; left < uint32_t(format.Width); left += layout.TileWidth) {
            if (TIFFReadTile(tiff.get(), tile.data(), left, top, 0, 0) < 0)
                FailRead(source, fileName);
            const size_t tileRowBytes = size_t(layout.TileWidth) * pixelBytes;
            for (uint32_t r = 0; r < layout.TileHeight; ++r)
                std::memcpy(band.data() + r * bandRowBytes + size_t(left) * pixelBytes,
                            tile.data() + r * tileRowBytes, tileRowBytes);
        }
        // The last band may reach below the picture, and its padding rows are not delivered: with
        // height 1000 and tiles 256 high, the band at 768 gives 232 rows.
        const uint32_t rows = std::min(layout.TileHeight, uint32_t(format.Height) - top);
        for (uint32_t r = 0; r < rows; ++r) {
            TakeChannels(band.data() + r * bandRowBytes, layout, format.Width, samples.data());
            sink(int(top + r), samples.data());
        }
    }
}

} // namespace zv
