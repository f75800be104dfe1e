// SPDX-License-Identifier: MIT
// Photographs of more than 8 bits per sample: read at their own precision,
// classified from their samples, shown as 8-bit colour.
#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/PngReader.h"
#include "image/RawReader.h"
#include "image/SamplePicture.h"
#include "image/TiffReader.h"
#include "image/tests/CameraFiles.h"
#include "image/tests/TestImages.h"
#include "image/uPhotograph.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <functional>

namespace zv {
namespace {

// Loads the same picture through different formats, or the same file in different ways, and
// expects equal samples and images. The sample JPEG is decoded at the size its header gives and
// written out again as PNG and TIFF copies; other files are generated from made-up samples. The
// references are a JPEG load, the rows a decoder gives when called directly, or a fresh
// photograph. HighPrecisionSamples tells the two paths apart: it is empty after an 8-bit PNG and
// filled after a 16-bit file.
void DecodeSample(TBitmap& picture) {
    std::vector<uint8_t> file;
    ReadFileBytes(ZV_SAMPLE_PHOTOGRAPH, file);
    const TJpegSize size = ReadJpegHeader(file, ZV_SAMPLE_PHOTOGRAPH);
    DecodeJpeg(file, ZV_SAMPLE_PHOTOGRAPH, picture, size.Width, size.Height);
}

// The 24-bit picture as an RGB PNG: 8-bit, or 16-bit with every value times 257.
void WritePng(const TBitmap& picture, const std::string& path, int depth) {
    FILE* out = std::fopen(path.c_str(), "wb");
    // ASSERT macros return from the function they stand in, which is why this helper returns void;
    // a failure here ends the helper, not the test that called it.
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), depth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG stores 16-bit samples high byte first while the rows here are in the processor's
    // little-endian order. The call has to follow png_write_info, because libpng only takes it up
    // once the bit depth is set, and it has no effect at 8 bits.
    png_set_swap(png);
    std::vector<uint16_t> row16(size_t(picture.Width()) * 3);
    std::vector<uint8_t> row8(size_t(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* bgr = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                // Bitmap rows run blue, green, red and PNG wants red first, hence 2 - c. The
                // factor 257 maps 0..255 exactly onto 0..65535: 255 becomes 65535 and 128 becomes
                // 32896, the same byte twice.
                row16[size_t(3 * x + c)] = uint16_t(bgr[3 * x + 2 - c] * 257);
                row8[size_t(3 * x + c)] = bgr[3 * x + 2 - c];
            }
        png_write_row(png, depth == 16 ? reinterpret_cast<png_bytep>(row16.data()) : row8.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// The 24-bit picture as 16-bit RGB samples, every value times 257.
test::TSamples SixteenBit(const TBitmap& picture) {
    // The format is width, height, channels and largest value; the samples follow row by row from
    // the top, red first, with no padding.
    test::TSamples s{{picture.Width(), picture.Height(), 3, 65535}, {}};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            for (int c = 0; c < 3; ++c)
                s.Values.push_back(uint16_t(picture.ScanLine(y)[3 * x + 2 - c] * 257));
    return s;
}

// A PNG or TIFF of the sample, at 8 bits or at 16 with every value times
// 257, is the sample to the rule: the same colour and black/white images.
TEST(PhotographSamplesTest, PngAndTiffCopiesOfTheSampleGiveTheSamplesImages) {
    test::TScratchFolder folder;
    TBitmap sample;
    DecodeSample(sample);
    WritePng(sample, folder.File("sample16.png"), 16);
    WritePng(sample, folder.File("sample8.png"), 8);
    test::WriteTiff(folder.File("sample16.tif"), SixteenBit(sample), COMPRESSION_LZW, true);
    TBW_Info blueOnly;
    // Threshold 0.62 with red and green weighted 0, so that blue alone decides between black and
    // white.
    blueOnly.SetValues(0.62, 0, 0, 1);
    for (const TBW_Info& params : {TBW_Info(), blueOnly}) {
        for (int percent : {50, 100}) {
            TPhotograph jpeg, png8, png16, tiff16;
            jpeg.Load(ZV_SAMPLE_PHOTOGRAPH, percent);
            png8.Load(folder.File("sample8.png"), percent);
            png16.Load(folder.File("sample16.png"), percent);
            tiff16.Load(folder.File("sample16.tif"), percent);
            // The same parameters go to all four before any black/white image is fetched, so a
            // difference can only come from the samples.
            for (TPhotograph* photo : {&jpeg, &png8, &png16, &tiff16})
                photo->ApplyBWInfo(params);
            // These three checks make sure the copies really took different paths; if the 16-bit
            // files had been read as 8-bit ones, the equal images below would say nothing about
            // high precision.
            EXPECT_TRUE(png8.HighPrecisionSamples().Values.empty());
            EXPECT_FALSE(png16.HighPrecisionSamples().Values.empty());
            EXPECT_FALSE(tiff16.HighPrecisionSamples().Values.empty());
            for (TPhotograph* photo : {&png8, &png16, &tiff16}) {
                EXPECT_TRUE(test::SameImage(photo->ColorImageRef(), jpeg.ColorImageRef()));
                EXPECT_TRUE(test::SameImage(photo->BWImageRef(), jpeg.BWImageRef())) << percent;
            }
        }
    }
}

// At its own size a photograph keeps exactly the rows its decoder gives and
// shows each as its screen row, whichever way the file is laid out and
// whatever photograph came before it.
TEST(PhotographSamplesTest, SamplesAtFullSizeAreTheDecodersRows) {
    test::TScratchFolder folder;
    using TDecode = std::function<void(const std::vector<uint8_t>&, const TSampleRowSink&)>;
    // The wrappers give the decoders one signature so that the loop can treat all files alike; "f"
    // only fills the name argument.
    const TDecode png = [](const auto& data, const auto& sink) { DecodePng(data, "f", sink); };
    const TDecode tiff = [](const auto& data, const auto& sink) { DecodeTiff(data, "f", sink); };
    // The reading is captured by value, since the returned function outlives this call.
    const auto raw = [](TRawReading reading) -> TDecode {
        return
            [reading](const auto& data, const auto& sink) { DecodeRaw(data, "f", reading, sink); };
    };
    struct TFile {
        std::string Name;
        TDecode Decode;
        // Has to agree with the reading inside Decode, or the photograph and the reference would
        // develop the file differently. That is why the last entry names Developed twice.
        TRawReading Reading = TRawReading::LinearBlue;
    };
    // Writes the file at once and returns its table entry. An interlaced PNG spreads its pixels
    // over several passes, so its rows are complete only at the end, yet the sink must still get
    // them whole.
    const auto pngFile = [&](const std::string& name, int channels, int type, bool interlaced) {
        test::WriteFile(
            folder.File(name),
            test::WritePng(test::MakeSamples(45, 31, channels, 65535), type, interlaced));
        return TFile{name, png};
    };
    // TIFF tile sides are multiples of 16, so at 45 x 31 the tiles at the right and bottom edges
    // are only partly filled.
    const auto tiffFile = [&](const std::string& name, int channels, bool tiled) {
        test::WriteTiff(folder.File(name), test::MakeSamples(45, 31, channels, 65535),
                        COMPRESSION_LZW, tiled);
        return TFile{name, tiff};
    };
    test::WriteDng(folder.File("plain.dng"), 46, 32);
    test::WriteDng(folder.File("odd.dng"), 45, 31);
    test::WriteDng(folder.File("lossless.dng"), 46, 32, test::TDngData::LosslessJpeg);
    const std::vector<TFile> files = {
        pngFile("rgb.png", 3, PNG_COLOR_TYPE_RGB, false),
        pngFile("grey.png", 1, PNG_COLOR_TYPE_GRAY, false),
        pngFile("interlaced.png", 3, PNG_COLOR_TYPE_RGB, true),
        tiffFile("rgb.tif", 3, false),
        tiffFile("grey.tif", 1, false),
        tiffFile("tiled.tif", 3, true),
        {"plain.dng", raw(TRawReading::LinearBlue)},
        {"odd.dng", raw(TRawReading::LinearBlue)},
        {"lossless.dng", raw(TRawReading::LinearBlue)},
        {"plain.dng", raw(TRawReading::Developed), TRawReading::Developed}};
    TPhotograph photo; // one for every file, as the window keeps it
    for (const TFile& file : files) {
        std::vector<uint8_t> data;
        ReadFileBytes(folder.File(file.Name), data);
        // Comes before Load, which reads a raw file in the way set at that moment.
        photo.SetRawReading(file.Reading);
        photo.Load(folder.File(file.Name), 100);
        const TSampleImage& kept = photo.HighPrecisionSamples();
        const int rowSamples = kept.Format.Width * kept.Format.Channels;
        std::vector<uint16_t> rows;
        // The row number is ignored and rows are simply appended, so the comparison also requires
        // the decoder to deliver them from top to bottom, each once.
        file.Decode(data, [&](int, const uint16_t* samples) {
            rows.insert(rows.end(), samples, samples + rowSamples);
        });
        EXPECT_EQ(kept.Values, rows) << file.Name;
        const TBitmap& shown = photo.ColorImageRef();
        // Fatal, because the loop below reads the reference rows up to the height of the shown
        // image.
        ASSERT_EQ(shown.Height(), kept.Format.Height) << file.Name;
        std::vector<uint8_t> screen(size_t(kept.Format.Width) * 3);
        for (int y = 0; y < shown.Height(); ++y) {
            // The null column list means every column in order, which is right only at full size;
            // a reduced picture would need a list of the columns it takes.
            ScreenRow(rows.data() + size_t(y) * rowSamples, kept.Format.Channels, 65535, nullptr,
                      kept.Format.Width, screen.data());
            // Compares just the three bytes of each pixel, leaving out any padding at the end of a
            // bitmap row.
            ASSERT_EQ(std::memcmp(shown.ScanLine(y), screen.data(), screen.size()), 0)
                << file.Name << " row " << y;
        }
    }
}

// A raw photograph read again the other way is that way's load of the file,
// at the reduction and with the parameters it had; a photograph of any other
// kind only takes the reading for its next load.
TEST(PhotographSamplesTest, RawReadAgainTheOtherWayIsThatWaysLoad) {
    test::TScratchFolder folder;
    const std::string dng = folder.File("a.dng");
    test::WriteDng(dng, 64, 40);
    TBW_Info params;
    params.SetValues(0.3, 0.2, 0.5, 1);
    TPhotograph photo;
    // 64 x 40 at 75 % is 48 x 30, so the second reading has a reduction to keep.
    photo.Load(dng, 75);
    photo.ApplyBWInfo(params);
    // Computes the black/white image before the first change of reading; if ReadRawAs left it
    // standing, the comparison in the loop would meet the old one.
    photo.BWImageRef();
    // The sequence goes from each reading to the other, so both directions are covered.
    for (const TRawReading reading :
         {TRawReading::Developed, TRawReading::LinearBlue, TRawReading::Developed}) {
        photo.ReadRawAs(reading);
        // The reference never changes its reading: it is set before the only load, with the same
        // percent and parameters.
        TPhotograph fresh;
        fresh.SetRawReading(reading);
        fresh.Load(dng, 75);
        fresh.ApplyBWInfo(params);
        EXPECT_EQ(photo.GetRawReading(), reading);
        EXPECT_EQ(photo.IsLinear(), reading == TRawReading::LinearBlue);
        EXPECT_EQ(photo.HighPrecisionSamples().Values, fresh.HighPrecisionSamples().Values);
        EXPECT_TRUE(test::SameImage(photo.ColorImageRef(), fresh.ColorImageRef()));
        EXPECT_TRUE(test::SameImage(photo.BWImageRef(), fresh.BWImageRef()));
    }

    const std::string png = folder.File("a.png");
    TBitmap sample;
    DecodeSample(sample);
    WritePng(sample, png, 16);
    TPhotograph other;
    other.Load(png, 50);
    // A copy, since a reference would follow any change to the photograph and the check below
    // could not fail.
    const std::vector<uint16_t> before = other.HighPrecisionSamples().Values;
    // For a PNG the call changes the stored reading and nothing else: the samples stay, and the
    // new value is there for a raw file loaded later.
    other.ReadRawAs(TRawReading::Developed);
    EXPECT_FALSE(other.IsRaw());
    EXPECT_EQ(other.HighPrecisionSamples().Values, before);
    EXPECT_EQ(other.GetRawReading(), TRawReading::Developed);
}

} // namespace
} // namespace zv
