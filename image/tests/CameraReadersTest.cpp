// SPDX-License-Identifier: MIT
// The PNG, TIFF and raw readers against files written here with libpng and
// libtiff, and the raw reader against an independent decoder where one is
// installed.
#include "image/PngReader.h"
#include "image/RawReader.h"
#include "image/TiffReader.h"
#include "image/tests/CameraFiles.h"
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

using test::DngBlack;
using test::DngWhite;
using test::MakeSamples;
using test::TDngData;
using test::TSamples;
using test::WriteDng;
using test::WritePng;
using test::WriteTiff;

// Runs decode with a sink that gathers its rows into one picture laid out as format says, so that
// a test can look at any sample afterwards. Rows must arrive top-down, each exactly once: expected
// counts them and is also the row number the next call has to carry.
template <typename TDecode> TSamples Collect(const TSampleFormat& format, TDecode decode) {
    TSamples s{format,
               std::vector<uint16_t>(size_t(format.Width) * format.Height * format.Channels)};
    int expected = 0;
    auto sink = [&](int row, const uint16_t* samples) {
        EXPECT_EQ(row, expected++);
        // Values counts samples while memcpy counts bytes, hence the factor 2 for uint16_t. A row
        // of 37 pixels with 3 channels is 111 samples or 222 bytes, and row 2 starts at sample
        // 222.
        std::memcpy(s.Values.data() + size_t(row) * format.Width * format.Channels, samples,
                    size_t(format.Width) * format.Channels * 2);
    };
    decode(TSampleRowSink(sink));
    // A decoder that stops early without an error is caught here; the rows it left out would
    // otherwise just stay zero in Values.
    EXPECT_EQ(expected, format.Height);
    return s;
}

// ---- PNG

struct TPngCase {
    const char* What;
    int ColorType;
    // Channels of the samples made, not of the file: a palette picture is made from one channel of
    // indices and read back as three, and the RGBA case compares three because the reader leaves
    // alpha out.
    int Channels;
    // The scale the samples are made on and also the one the reader must report: 8-bit files stay
    // at 255 and are not widened to 65535.
    int MaxValue;
    bool Interlaced;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the struct's bytes.
void PrintTo(const TPngCase& c, std::ostream* os) {
    *os << c.What;
}

class PngReaderTest : public testing::TestWithParam<TPngCase> {};

// Reads the format first, as Collect needs it to size its buffer, then decodes the same bytes and
// compares pixel by pixel.
TEST_P(PngReaderTest, GivesEverySampleOnTheSourceScale) {
    const TPngCase& c = GetParam();
    // Neither side is a multiple of 8 (37 = 4 * 8 + 5, 23 = 2 * 8 + 7), so in the interlaced case
    // the 8 x 8 blocks of PNG's interlacing are cut at the right and bottom edges.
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
                // The index must come back as its palette colour: index 200 reads as 200, 55, 100.
                ASSERT_EQ(std::make_tuple(read.At(x, y, 0), read.At(x, y, 1), read.At(x, y, 2)),
                          std::make_tuple(i, 255 - i, i / 2));
            } else {
                for (int ch = 0; ch < channels; ++ch)
                    ASSERT_EQ(read.At(x, y, ch), source.At(x, y, ch)) << x << "," << y;
            }
        }
}

// An interlaced file stores its pixels in seven passes over the whole picture, yet Collect accepts
// whole rows in order only, so that case also checks that the reader puts the passes together
// before it hands out rows.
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
    // The first half keeps the PNG signature, so this input has to fail later than notPng does,
    // and with a different reason.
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
            // There is no such file: the name passed in serves the error alone, as the data comes
            // from memory.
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
    // One of libtiff's COMPRESSION_ constants, handed to WriteTiff as it is.
    uint16_t Compression;
    bool Tiled;
};

void PrintTo(const TTiffCase& c, std::ostream* os) {
    *os << c.What;
}

class TiffReaderTest : public testing::TestWithParam<TTiffCase> {};

TEST_P(TiffReaderTest, GivesEverySampleOnTheSourceScale) {
    const TTiffCase& c = GetParam();
    test::TScratchFolder folder;
    // The size leaves partial pieces in both layouts: 29 rows make five strips of five and one of
    // four, and 41 x 29 needs 3 x 2 tiles of 16 x 16, of which the right and bottom ones reach
    // past the picture. That padding must not show up in the samples.
    const TSamples source = MakeSamples(41, 29, c.Channels, c.MaxValue);
    WriteTiff(folder.File("a.tif"), source, c.Compression, c.Tiled);
    const std::vector<uint8_t> file = test::ReadBytes(folder.File("a.tif"));
    const TSampleFormat format = ReadTiffFormat(file, "a.tif");
    EXPECT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
              std::make_tuple(41, 29, c.Channels, c.MaxValue));
    const TSamples read =
        Collect(format, [&](const TSampleRowSink& sink) { DecodeTiff(file, "a.tif", sink); });
    // No case here changes the number of channels, so the two arrays have the same layout and
    // compare whole.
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
    test::TScratchFolder folder;
    WriteTiff(folder.File("a.tif"), MakeSamples(64, 64, 3, 65535), COMPRESSION_NONE, false);
    const std::vector<uint8_t> file = test::ReadBytes(folder.File("a.tif"));
    // Another format's signature, and a file cut inside its first strip.
    std::vector<uint8_t> notTiff = {'P', 'K', 3, 4, 0, 0, 0, 0};
    // The samples alone take 64 * 64 * 3 * 2 = 24576 bytes, so 40 bytes keep the valid signature
    // but almost none of the picture.
    std::vector<uint8_t> truncated(file.begin(), file.begin() + 40);
    for (const auto& data : {notTiff, truncated}) {
        try {
            auto sink = [](int, const uint16_t*) {};
            DecodeTiff(data, "b.tif", sink);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            EXPECT_EQ(e.Path(), "b.tif");
            // The wording is left open here, unlike in the PNG test; only a reason and the file's
            // name in the full message are required.
            EXPECT_FALSE(e.Reason().empty());
            EXPECT_NE(std::string(e.what()).find("b.tif"), std::string::npos);
        }
    }
}

// ---- Raw

TEST(LinearLevelTest, ScalesBetweenBlackAndWhiteRoundingHalfToEven) {
    // Level is 65535 * (Raw - Black) / (White - Black), held to 0..65535. For example 1000 between
    // 0 and 4095 gives 16003.66, so 16004.
    struct TCase {
        uint32_t Raw, Black, White;
        uint16_t Level;
    };
    // The first case lies below black, where a plain unsigned subtraction would wrap round to a
    // huge value instead of giving 0. Rounding halves up would turn 10922.5 into 10923 and fail
    // the {1, 0, 6} case.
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

// Photosites stored plain or losslessly compressed read alike.
TEST(RawReaderTest, LinearBlueTakesEachBlocksBluePhotosite) {
    for (const TDngData data : {TDngData::Plain, TDngData::LosslessJpeg}) {
        SCOPED_TRACE(int(data));
        test::TScratchFolder folder;
        const int width = 48, height = 30;
        const std::vector<uint16_t> sites = WriteDng(folder.File("a.dng"), width, height, data);
        const std::vector<uint8_t> file = test::ReadBytes(folder.File("a.dng"));
        // The picture keeps the sensor's full size although only one photosite in four is blue:
        // the four pixels of a 2 x 2 block share one value.
        const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::LinearBlue);
        ASSERT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
                  std::make_tuple(width, height, 1, 65535));
        const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
            DecodeRaw(file, "a.dng", TRawReading::LinearBlue, sink);
        });
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Setting the lowest bit moves each coordinate to the odd one of its pair: pixels
                // (4,6), (5,6), (4,7) and (5,7) all take site (5,7). Width and height must be
                // even, or the last column or row would index past its end.
                const uint16_t blue =
                    sites[size_t((y | 1)) * width + (x | 1)]; // RGGB: blue at (1,1)
                // LinearLevel has its own test above, so it can give the expected value here: a
                // site of 7628 is halfway from 256 to 15000 and reads as 32768.
                ASSERT_EQ(read.At(x, y, 0), LinearLevel(blue, DngBlack, DngWhite)) << x << "," << y;
            }
    }
}

// dcraw -D -4 writes the photosites as they are, as a 16-bit PGM.
std::vector<uint16_t> PhotositesByDcraw(const std::string& path, int& width, int& height) {
    const std::string command = "dcraw -D -4 -c '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    int maxValue = 0;
    // The fgetc takes the single whitespace byte that ends a PGM header; left in the stream, it
    // would shift every sample by one byte.
    if (std::fscanf(pipe, "P5 %d %d %d", &width, &height, &maxValue) != 3 || std::fgetc(pipe) < 0) {
        pclose(pipe);
        return {};
    }
    std::vector<uint16_t> sites(size_t(width) * height);
    for (auto& v : sites) {
        // A 16-bit PGM stores the high byte first: 0x3A, 0x98 is 15000. The two reads are separate
        // initialisers because calls within one expression could run in either order.
        const int hi = std::fgetc(pipe), lo = std::fgetc(pipe);
        v = uint16_t(hi << 8 | lo);
    }
    pclose(pipe);
    return sites;
}

TEST(RawReaderTest, LinearBlueEqualsAnIndependentDecodersPhotosites) {
    if (std::system("command -v dcraw >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "dcraw is not installed";
    for (const TDngData data : {TDngData::Plain, TDngData::LosslessJpeg}) {
        SCOPED_TRACE(int(data));
        test::TScratchFolder folder;
        // The returned photosites are ignored on purpose: the expected values come from dcraw, so
        // a mistake shared by the writer and the reader would still show.
        WriteDng(folder.File("a.dng"), 64, 40, data);
        int width = 0, height = 0;
        const std::vector<uint16_t> sites = PhotositesByDcraw(folder.File("a.dng"), width, height);
        // Has to stop the test before the loops, which index sites by these sizes; they stay 0
        // when dcraw prints no header.
        ASSERT_EQ(std::make_tuple(width, height), std::make_tuple(64, 40));
        const std::vector<uint8_t> file = test::ReadBytes(folder.File("a.dng"));
        const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::LinearBlue);
        const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
            DecodeRaw(file, "a.dng", TRawReading::LinearBlue, sink);
        });
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(read.At(x, y, 0),
                          LinearLevel(sites[size_t(y | 1) * width + (x | 1)], DngBlack, DngWhite));
    }
}

TEST(RawReaderTest, DevelopedGivesSixteenBitColourOfTheSameSize) {
    test::TScratchFolder folder;
    WriteDng(folder.File("a.dng"), 48, 30);
    const std::vector<uint8_t> file = test::ReadBytes(folder.File("a.dng"));
    const TSampleFormat format = ReadRawFormat(file, "a.dng", TRawReading::Developed);
    ASSERT_EQ(std::make_tuple(format.Width, format.Height, format.Channels, format.MaxValue),
              std::make_tuple(48, 30, 3, 65535));
    const TSamples read = Collect(format, [&](const TSampleRowSink& sink) {
        DecodeRaw(file, "a.dng", TRawReading::Developed, sink);
    });
    // Tells real 16-bit output from 8-bit values merely stored in 16 bits, which the format check
    // above would let through. The colours themselves are not compared.
    EXPECT_GT(*std::max_element(read.Values.begin(), read.Values.end()), 255);
}

TEST(RawReaderTest, BrokenFilesSayWhy) {
    // No bytes at all, and bytes that form no raw file. Reading the format must already throw,
    // before any decoding.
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
