// SPDX-License-Identifier: MIT
#include "image/tests/CameraFiles.h"

#include <exiv2/exiv2.hpp>
#include <png.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zv::test {

namespace {

// Builds camera-like picture files for tests from repeatable pseudo-random values. MakeSamples
// produces the samples that WritePng encodes into memory and WriteTiff stores on disk in strips or
// tiles. WriteDng makes its own sensor values, stores them plain or through LosslessJpeg, and
// returns them for comparison with what a reader finds. WithExif takes the bytes of a finished
// file and returns a copy with the given Exif entries. WriteBytes is the callback through which
// libpng appends its output to the vector that WritePng registers.
void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// The bytes are already in the vector, so there is nothing to flush. It is still passed because
// libpng would replace a null flush function with its default, which expects a FILE.
void FlushNothing(png_structp) {}

// One channel of 16-bit samples as a lossless JPEG (process 14, predictor
// 1): each sample's difference from its left neighbour (the first of a row
// from the first of the row above) as its bit length, Huffman coded, and
// that many bits. The one table gives every length 0 to 16 a 5-bit code,
// the length itself.
std::vector<uint8_t> LosslessJpeg(const std::vector<uint16_t>& samples, int width, int height) {
    std::vector<uint8_t> out;
    const auto put = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            out.push_back(uint8_t(b));
    };
    put({0xFF, 0xD8});
    // The segment length counts itself (2), the table number (1), 16 code counts and 17 symbols.
    // JPEG assigns codes of equal length in rising order, so with all 17 codes 5 bits long and the
    // symbols listed from 0, each code equals its symbol.
    put({0xFF, 0xC4, 0, 2 + 1 + 16 + 17, 0x00});
    for (int length = 1; length <= 16; ++length)
        put({length == 5 ? 17 : 0});
    for (int symbol = 0; symbol <= 16; ++symbol)
        put({symbol});
    // Frame header of lossless JPEG: 16 bits per sample, then height before width, two bytes each,
    // so neither side may pass 65535.
    put({0xFF, 0xC3, 0, 11, 16, height >> 8, height & 255, width >> 8, width & 255, 1, 1, 0x11, 0});
    // Scan header: one component using table 0, with predictor 1, the left neighbour.
    put({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 0, 0});
    uint64_t pending = 0; // bits not yet written, the last ones lowest
    int count = 0;
    const auto bits = [&](uint32_t value, int n) {
        // At most 7 bits are left over from the call before and n is at most 16, so the bits still
        // to be written fit easily. Older ones drift upwards and are dropped by the cast to a
        // byte.
        pending = pending << n | (value & ((1u << n) - 1));
        for (count += n; count >= 8; count -= 8) {
            const uint8_t byte = uint8_t(pending >> (count - 8));
            out.push_back(byte);
            if (byte == 0xFF)
                out.push_back(0); // a data byte, not a marker
        }
    };
    // The very first sample has no neighbour; the standard predicts it as half the range, 2^15 for
    // 16 bits.
    int above = 1 << 15;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int value = samples[size_t(y) * width + x];
            const int diff = value - (x == 0 ? above : samples[size_t(y) * width + x - 1]);
            // Updated only after diff has used the old value, so the next row is predicted from
            // this row's first sample.
            if (x == 0)
                above = value;
            int length = 0;
            while ((std::abs(diff) >> length) != 0)
                ++length;
            bits(uint32_t(length), 5);
            // A negative difference is stored as diff + 2^length - 1, which leaves its top bit 0
            // to tell the signs apart. For length 3, 5 is written as 101 and -5 as 2, that is 010.
            if (length > 0)
                bits(uint32_t(diff < 0 ? diff + (1 << length) - 1 : diff), length);
        }
    // bits writes whole bytes only, so a remainder would be lost here. With 3 bits pending, its
    // mask keeps 5 ones of the 0xFF to complete the byte.
    if (count > 0)
        bits(0xFF, 8 - count); // padded with ones
    put({0xFF, 0xD9});
    return out;
}

} // namespace

// The fixed starting state makes equal arguments give equal samples. They are interleaved, each
// from 0 to maxValue inclusive; maxValue may not exceed 65535, the largest value a sample can
// hold.
TSamples MakeSamples(int width, int height, int channels, int maxValue) {
    TSamples s{{width, height, channels, maxValue}, {}};
    uint32_t state = 12345;
    for (int i = 0; i < width * height * channels; ++i) {
        // The low bits of such a generator repeat after short periods, so they are shifted away
        // before the remainder is taken.
        state = state * 1103515245u + 12345u;
        s.Values.push_back(uint16_t((state >> 8) % uint32_t(maxValue + 1)));
    }
    return s;
}

std::vector<uint8_t> WritePng(const TSamples& s, int colorType, bool interlaced) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteBytes, FlushNothing);
    // Only a MaxValue of exactly 65535 selects 16 bits; any other is written as 8.
    const int depth = s.Format.MaxValue == 65535 ? 16 : 8;
    png_set_IHDR(png, info, s.Format.Width, s.Format.Height, depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are filled, so each 8-bit sample is a valid index with a predictable colour:
    // 10 becomes red 10, green 245, blue 5.
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    // PNG stores the high byte first, while the rows below hold samples in the machine's order;
    // the swap suits a little-endian machine.
    if (depth == 16)
        png_set_swap(png);
    const int stored = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : s.Format.Channels;
    std::vector<uint8_t> rows(size_t(s.Format.Width) * s.Format.Height * stored * (depth / 8));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < s.Format.Height; ++y) {
        uint8_t* row = rows.data() + size_t(y) * s.Format.Width * stored * (depth / 8);
        pointers.push_back(row);
        for (int x = 0; x < s.Format.Width; ++x)
            for (int c = 0; c < stored; ++c) {
                // A fourth channel that the samples lack is filled with 77. Being neither 0 nor
                // opaque, it would show up in the colours if a reader blended with it.
                const uint16_t v = c < s.Format.Channels ? s.At(x, y, c) : uint16_t(77);
                const size_t at = size_t(x) * stored + c;
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(row)[at] = v;
                else
                    row[at] = uint8_t(v);
            }
    }
    // Takes all rows at once because Adam7 goes over the picture in several passes. The pointers
    // lead into rows, which was given its full size beforehand and so does not move.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WriteTiff(const std::string& path, const TSamples& s, uint16_t compression, bool tiled) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    const int bits = s.Format.MaxValue == 65535 ? 16 : 8;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(s.Format.Width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(s.Format.Height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.Format.Channels));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 s.Format.Channels == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    const size_t pixelBytes = size_t(s.Format.Channels) * (bits / 8);
    // Writes one pixel at out. Positions beyond the picture become 0, which fills the parts of
    // edge tiles that stick out.
    auto pack = [&](int x, int y, uint8_t* out) {
        for (int c = 0; c < s.Format.Channels; ++c) {
            const uint16_t v =
                (x < s.Format.Width && y < s.Format.Height) ? s.At(x, y, c) : uint16_t(0);
            if (bits == 16)
                std::memcpy(out + c * 2, &v, 2);
            else
                out[c] = uint8_t(v);
        }
    };
    if (tiled) {
        // TIFF requires tile sides to be multiples of 16, so this is the smallest tile.
        const uint32_t tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
        std::vector<uint8_t> buffer(tile * tile * pixelBytes);
        for (int ty = 0; ty < s.Format.Height; ty += int(tile))
            for (int tx = 0; tx < s.Format.Width; tx += int(tile)) {
                for (uint32_t r = 0; r < tile; ++r)
                    for (uint32_t c = 0; c < tile; ++c)
                        pack(tx + int(c), ty + int(r), buffer.data() + (r * tile + c) * pixelBytes);
                // A tile is stored at full size even at the edge: a picture 20 wide gets tiles at
                // 0 and 16, the second with 12 columns of zeros.
                TIFFWriteTile(tiff, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
    } else {
        // Short strips make a reader cross strip borders and meet a shorter last one: 12 rows are
        // split into 5, 5 and 2.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(5));
        std::vector<uint8_t> row(size_t(s.Format.Width) * pixelBytes);
        for (int y = 0; y < s.Format.Height; ++y) {
            for (int x = 0; x < s.Format.Width; ++x)
                pack(x, y, row.data() + size_t(x) * pixelBytes);
            TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
        }
    }
    // Closing writes out the last buffered data and the directory, without which the file cannot
    // be read.
    TIFFClose(tiff);
}

std::vector<uint16_t> WriteDng(const std::string& path, int width, int height, TDngData data) {
    std::vector<uint16_t> sites(size_t(width) * height);
    uint32_t state = 99;
    for (auto& v : sites) {
        state = state * 1664525u + 1013904223u;
        // Values stay below 16384, so they span 14 bits although each is stored in 16.
        v = uint16_t((state >> 12) % 16384);
    }
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    const uint8_t version[4] = {1, 4, 0, 0};
    const uint16_t dims[2] = {2, 2};
    // Colours of the repeating 2 x 2 block, row by row: red, green, then green, blue.
    const uint8_t pattern[4] = {0, 1, 1, 2};
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The camera's response to a neutral grey. Balancing it means scaling red by 1 / 0.5 = 2 and
    // blue by 1 / 0.7, about 1.43, relative to green.
    const float neutral[3] = {0.5f, 1, 0.7f};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                 data == TDngData::Plain ? COMPRESSION_NONE : COMPRESSION_JPEG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(32803)); // colour filter array
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip holds the whole picture, so the single JPEG stream can be written as strip 0.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_MAKE, "Zenvale2");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Synthetic sensor");
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Zenvale2 synthetic sensor");
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, dims);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
    // These two tags are passed as a count and a pointer, so the constants need variables whose
    // types match the tags: float for black, 32-bit for white.
    const float black = DngBlack;
    const uint32_t white = DngWhite;
    TIFFSetField(tiff, TIFFTAG_BLACKLEVEL, 1, &black);
    TIFFSetField(tiff, TIFFTAG_WHITELEVEL, 1, &white);
    TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    if (data == TDngData::Plain) {
        for (int y = 0; y < height; ++y)
            TIFFWriteScanline(tiff, sites.data() + size_t(y) * width, uint32_t(y), 0);
    } else {
        // Written as it is: libtiff's own JPEG coding knows no lossless JPEG.
        std::vector<uint8_t> stream = LosslessJpeg(sites, width, height);
        TIFFWriteRawStrip(tiff, 0, stream.data(), tmsize_t(stream.size()));
    }
    TIFFClose(tiff);
    return sites;
}

std::vector<uint8_t> WithExif(const std::vector<uint8_t>& file,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    // Exiv2 works on the bytes in memory, and file itself is left unchanged.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
    image->readMetadata();
    Exiv2::ExifData exif;
    for (const auto& [key, value] : entries)
        exif[key] = value;
    // Replaces the whole Exif block, so entries that the file had before do not survive unless
    // they are given again.
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    // Reading starts at the current position, so it must go back to the start to return the
    // complete file.
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buffer = io.read(long(io.size()));
    // Copies the bytes into the result before buffer releases them at the end of the function.
    return {buffer.pData_, buffer.pData_ + buffer.size_};
}

} // namespace zv::test
