// SPDX-License-Identifier: MIT
// The PNG, TIFF and raw readers against files written here with libpng and
// libtiff, and the raw reader against an independent decoder where one is
// installed.
#include "image/PngReader.h"
#include "image/RawReader.h"
#include "image/TiffReader.h"
#include "image/tests/TestImages.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

namespace zv {
namespace {

// A picture of samples on its own scale, rows top-down, channels interleaved.
struct TSamples {
    TSampleFormat Format;
    std::vector<uint16_t> Values;
    uint16_t At(int x, int y, int c) const {
        return Values[(size_t(y) * Format.Width + x) * Format.Channels + c];
    }
};

// Deterministic samples that use the whole scale, different in every channel.
TSamples MakeSamples(int width, int height, int channels, int maxValue) {
    TSamples s{{width, height, channels, maxValue}, {}};
    uint32_t state = 12345;
    for (int i = 0; i < width * height * channels; ++i) {
        state = state * 1103515245u + 12345u;
        s.Values.push_back(uint16_t((state >> 8) % uint32_t(maxValue + 1)));
    }
    return s;
}

template <typename TDecode> TSamples Collect(const TSampleFormat& format, TDecode decode) {
    TSamples s{format,
               std::vector<uint16_t>(size_t(format.Width) * format.Height * format.Channels)};
    int expected = 0;
    auto sink = [&](int row, const uint16_t* samples) {
        EXPECT_EQ(row, expected++);
        std::memcpy(s.Values.data() + size_t(row) * format.Width * format.Channels, samples,
                    size_t(format.Width) * format.Channels * 2);
    };
    decode(TSampleRowSink(sink));
    EXPECT_EQ(expected, format.Height);
    return s;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- PNG

void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// colorType: PNG_COLOR_TYPE_GRAY, _RGB, _RGB_ALPHA or _PALETTE (8 bits, the
// samples' first channel as the index into a palette of grey-blue levels).
std::vector<uint8_t> WritePng(const TSamples& s, int colorType, bool interlaced) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteBytes, FlushNothing);
    const int depth = s.Format.MaxValue == 65535 ? 16 : 8;
    png_set_IHDR(png, info, s.Format.Width, s.Format.Height, depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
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
                const uint16_t v = c < s.Format.Channels ? s.At(x, y, c) : uint16_t(77);
                const size_t at = size_t(x) * stored + c;
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(row)[at] = v;
                else
                    row[at] = uint8_t(v);
            }
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct TPngCase {
    const char* What;
    int ColorType;
    int Channels;
    int MaxValue;
    bool Interlaced;
};

void PrintTo(const TPngCase& c, std::ostream* os) {
    *os << c.What;
}

class PngReaderTest : public testing::TestWithParam<TPngCase> {};

TEST_P(PngReaderTest, GivesEverySampleOnTheSourceScale) {
    const TPngCase& c = GetParam();
    const TSamples source = MakeSamples(37, 23, c.Channels, c.MaxValue);
    const std::vector<uint8_t> file = WritePng(source, c.ColorType, c.Interlaced);
    const TSampleFormat format = ReadPngFormat(file, "a.png");
    const int channels = c.ColorType == PNG_COLOR_TYPE_PALETTE ? 3 : c.Channels;
    EXPECT_EQ(format.Width, 37);
    EXPECT_EQ(format.Height, 23);
    EXPECT_EQ(format.Channels, channels);
    EXPECT_EQ(format.MaxValue, c.MaxValue);
    const TSamples read =
        Collect(format, [&](const TSampleRowSink& sink) { DecodePng(file, "a.png", sink); });
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            if (c.ColorType == PNG_COLOR_TYPE_PALETTE) {
                const int i = source.At(x, y, 0);
                ASSERT_EQ(std::make_tuple(read.At(x, y, 0), read.At(x, y, 1), read.At(x, y, 2)),
                          std::make_tuple(i, 255 - i, i / 2));
            } else {
                for (int ch = 0; ch < channels; ++ch)
                    ASSERT_EQ(read.At(x, y, ch), source.At(x, y, ch)) << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngReaderTest,
    testing::Values(TPngCase{"rgb8", PNG_COLOR_TYPE_RGB, 3, 255, false},
                    TPngCase{"rgb16", PNG_COLOR_TYPE_RGB, 3, 65535, false},
                    TPngCase{"rgba16_alpha_left_out", PNG_COLOR_TYPE_RGB_ALPHA, 3, 65535, false},
                    TPngCase{"grey8", PNG_COLOR_TYPE_GRAY, 1, 255, false},
                    TPngCase{"grey16_interlaced", PNG_COLOR_TYPE_GRAY, 1, 65535, true},
                    TPngCase{"palette", PNG_COLOR_TYPE_PALETTE, 1, 255, false}));

TEST(PngReaderErrorTest, BrokenFilesSayWhy) {
    const std::vector<uint8_t> file =
        WritePng(MakeSamples(64, 64, 3, 65535), PNG_COLOR_TYPE_RGB, false);
    const std::vector<uint8_t> truncated(file.begin(), file.begin() + file.size() / 2);
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const auto& [data, reason] :
         {std::pair{truncated, "the file ends before the picture does"},
          std::pair{notPng, "Not a PNG file"}}) {
        try {
            auto sink = [](int, const uint16_t*) {};
            DecodePng(data, "b.png", sink);
            ADD_FAILURE() << "no error for " << reason;
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Path(), "b.png");
            EXPECT_EQ(e.Reason(), reason);
        }
    }
}

// ---- TIFF

struct TTiffCase {
    const char* What;
    int Channels;
    int MaxValue;
    uint16_t Compression;
    bool Tiled;
};

void PrintTo(const TTiffCase& c, std::ostream* os) {
    *os << c.What;
}

void WriteTiff(const std::string& path, const TSamples& s, uint16_t compression, bool tiled) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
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
        const uint32_t tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
        std::vector<uint8_t> buffer(tile * tile * pixelBytes);
        for (int ty = 0; ty < s.Format.Height; ty += int(tile))
            for (int tx = 0; tx < s.Format.Width; tx += int(tile)) {
                for (uint32_t r = 0; r < tile; ++r)
                    for (uint32_t c = 0; c < tile; ++c)
                        pack(tx + int(c), ty + int(r), buffer.data() + (r * tile + c) * pixelBytes);
                TIFFWriteTile(tiff, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(5));
        std::vector<uint8_t> row(size_t(s.Format.Width) * pixelBytes);
        for (int y = 0; y < s.Format.Height; ++y) {
            for (int x = 0; x < s.Format.Width; ++x)
                pack(x, y, row.data() + size_t(x) * pixelBytes);
            TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
        }
    }
    TIFFClose(tiff);
}

class TiffReaderTest : public testing::TestWithParam<TTiffCase> {};

TEST_P(TiffReaderTest, GivesEverySampleOnTheSourceScale) {
    const TTiffCase& c = GetParam();
    test::TTempFolder folder;
    const TSamples source = MakeSamples(41, 29, c.Channels, c.MaxValue);
    WriteTiff(folder.Path("a.tif"), source, c.Compression, c.Tiled);
    const std::vector<uint8_t> file = ReadAll(folder.Path("a.tif"));
    const TSampleFormat format = ReadTiffFormat(file, "a.tif");
    EXPECT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
              std::make_tuple(41, 29, c.Channels, c.MaxValue));
    const TSamples read =
        Collect(format, [&](const TSampleRowSink& sink) { DecodeTiff(file, "a.tif", sink); });
    EXPECT_EQ(read.Values, source.Values);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffReaderTest,
    testing::Values(TTiffCase{"rgb16_plain_strips", 3, 65535, COMPRESSION_NONE, false},
                    TTiffCase{"rgb16_lzw", 3, 65535, COMPRESSION_LZW, false},
                    TTiffCase{"rgb8_deflate", 3, 255, COMPRESSION_ADOBE_DEFLATE, false},
                    TTiffCase{"grey8_packbits", 1, 255, COMPRESSION_PACKBITS, false},
                    TTiffCase{"rgb16_tiles", 3, 65535, COMPRESSION_NONE, true},
                    TTiffCase{"grey16_lzw_tiles", 1, 65535, COMPRESSION_LZW, true}));

TEST(TiffReaderErrorTest, BrokenFilesSayWhy) {
    test::TTempFolder folder;
    WriteTiff(folder.Path("a.tif"), MakeSamples(64, 64, 3, 65535), COMPRESSION_NONE, false);
    const std::vector<uint8_t> file = ReadAll(folder.Path("a.tif"));
    // Another format's signature, and a file cut inside its first strip.
    std::vector<uint8_t> notTiff = {'P', 'K', 3, 4, 0, 0, 0, 0};
    std::vector<uint8_t> truncated(file.begin(), file.begin() + 40);
    for (const auto& data : {notTiff, truncated}) {
        try {
            auto sink = [](int, const uint16_t*) {};
            DecodeTiff(data, "b.tif", sink);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Path(), "b.tif");
            EXPECT_FALSE(e.Reason().empty());
            EXPECT_NE(std::string(e.what()).find("b.tif"), std::string::npos);
        }
    }
}

// ---- Raw

TEST(LinearLevelTest, ScalesBetweenBlackAndWhiteRoundingHalfToEven) {
    struct TCase {
        uint32_t Raw, Black, White;
        uint16_t Level;
    };
    for (const TCase& c : std::initializer_list<TCase>{
             {0, 512, 16383, 0},
             {512, 512, 16383, 0},
             {16383, 512, 16383, 65535},
             {16383 + 100, 512, 16383, 65535}, // above white: saturated
             {1, 0, 2, 32768},                 // 32767.5 to even
             {1, 0, 6, 10922},                 // 10922.5 to even
             {3, 0, 6, 32768},                 // 32767.5 to even
             {5, 0, 6, 54612},                 // 54612.5 to even
             {1000, 0, 4095, 16004},
         })
        EXPECT_EQ(LinearLevel(c.Raw, c.Black, c.White), c.Level)
            << c.Raw << " " << c.Black << " " << c.White;
}

constexpr uint16_t DngBlack = 256;
constexpr uint16_t DngWhite = 15000;

// A DNG of a synthetic sensor, RGGB, with 12-bit photosites between a black
// and a white level, some of them saturated.
std::vector<uint16_t> WriteDng(const std::string& path, int width, int height) {
    std::vector<uint16_t> sites(size_t(width) * height);
    uint32_t state = 99;
    for (auto& v : sites) {
        state = state * 1664525u + 1013904223u;
        v = uint16_t((state >> 12) % 16384);
    }
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tiff, nullptr);
    const uint8_t version[4] = {1, 4, 0, 0};
    const uint16_t dims[2] = {2, 2};
    const uint8_t pattern[4] = {0, 1, 1, 2};
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {0.5f, 1, 0.7f};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(32803)); // colour filter array
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_MAKE, "Zenvale2");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Synthetic sensor");
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Zenvale2 synthetic sensor");
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, dims);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
    const float black = DngBlack;
    const uint32_t white = DngWhite;
    TIFFSetField(tiff, TIFFTAG_BLACKLEVEL, 1, &black);
    TIFFSetField(tiff, TIFFTAG_WHITELEVEL, 1, &white);
    TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, sites.data() + size_t(y) * width, uint32_t(y), 0);
    TIFFClose(tiff);
    return sites;
}

TEST(RawReaderTest, LinearBlueTakesEachBlocksBluePhotosite) {
    test::TTempFolder folder;
    const int width = 48, height = 30;
    const std::vector<uint16_t> sites = WriteDng(folder.Path("a.dng"), width, height);
    const std::vector<uint8_t> file = ReadAll(folder.Path("a.dng"));
    const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::LinearBlue);
    ASSERT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
              std::make_tuple(width, height, 1, 65535));
    const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
        DecodeRaw(file, "a.dng", TRawReading::LinearBlue, sink);
    });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t blue = sites[size_t((y | 1)) * width + (x | 1)]; // RGGB: blue at (1,1)
            ASSERT_EQ(read.At(x, y, 0), LinearLevel(blue, DngBlack, DngWhite)) << x << "," << y;
        }
}

// dcraw -D -4 writes the photosites as they are, as a 16-bit PGM.
std::vector<uint16_t> PhotositesByDcraw(const std::string& path, int& width, int& height) {
    const std::string command = "dcraw -D -4 -c '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    int maxValue = 0;
    if (std::fscanf(pipe, "P5 %d %d %d", &width, &height, &maxValue) != 3 || std::fgetc(pipe) < 0) {
        pclose(pipe);
        return {};
    }
    std::vector<uint16_t> sites(size_t(width) * height);
    for (auto& v : sites) {
        const int hi = std::fgetc(pipe), lo = std::fgetc(pipe);
        v = uint16_t(hi << 8 | lo);
    }
    pclose(pipe);
    return sites;
}

TEST(RawReaderTest, LinearBlueEqualsAnIndependentDecodersPhotosites) {
    if (std::system("command -v dcraw >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "dcraw is not installed";
    test::TTempFolder folder;
    WriteDng(folder.Path("a.dng"), 64, 40);
    int width = 0, height = 0;
    const std::vector<uint16_t> sites = PhotositesByDcraw(folder.Path("a.dng"), width, height);
    ASSERT_EQ(std::make_tuple(width, height), std::make_tuple(64, 40));
    const std::vector<uint8_t> file = ReadAll(folder.Path("a.dng"));
    const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::LinearBlue);
    const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
        DecodeRaw(file, "a.dng", TRawReading::LinearBlue, sink);
    });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(read.At(x, y, 0),
                      LinearLevel(sites[size_t(y | 1) * width + (x | 1)], DngBlack, DngWhite));
}

TEST(RawReaderTest, DevelopedGivesSixteenBitColourOfTheSameSize) {
    test::TTempFolder folder;
    WriteDng(folder.Path("a.dng"), 48, 30);
    const std::vector<uint8_t> file = ReadAll(folder.Path("a.dng"));
    const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::Developed);
    ASSERT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
              std::make_tuple(48, 30, 3, 65535));
    const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
        DecodeRaw(file, "a.dng", TRawReading::Developed, sink);
    });
    EXPECT_GT(*std::max_element(read.Values.begin(), read.Values.end()), 255);
}

TEST(RawReaderTest, BrokenFilesSayWhy) {
    for (const std::vector<uint8_t>& data :
         {std::vector<uint8_t>{}, std::vector<uint8_t>(4000, 0x55)}) {
        try {
            ReadRawFormat(data, "c.nef", TRawReading::LinearBlue);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Path(), "c.nef");
            EXPECT_FALSE(e.Reason().empty());
        }
    }
}

} // namespace
} // namespace zv
