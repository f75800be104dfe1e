// SPDX-License-Identifier: MIT
#include "TestImages.h"
#include "image/JpegReader.h"
#include "image/JpegWriter.h"
#include "platform/Errors.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace zv::test {
namespace {

// Each test encodes a small picture in memory, decodes it with DecodeJpeg and compares the pixels
// with a reference: a plain libjpeg decode, a full-size decode sampled by hand, or a decode of the
// same file before it was changed. The source picture is not used as the reference, because JPEG
// is lossy. The caller gives the target size, so one function serves full-size, reduced, enlarged
// and strip decodes. Header tests use files that are only a header, and damaged files must end in
// EImageError. The insertion cases at the end share one parameterised body.
TEST(JpegTest, DecodesLikePlainLibjpegInBlueGreenRedOrder) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(37, 21, 5), 90);
    TBitmap decoded;
    DecodeJpeg(jpeg, "noise.jpg", decoded, 37, 21);
    EXPECT_TRUE(SameImage(decoded, *DecodeWithLibjpeg(jpeg)));
}

TEST(JpegTest, GrayscalePictureGivesEqualChannels) {
    std::vector<uint8_t> levels;
    for (int i = 0; i < 40; ++i)
        levels.push_back(uint8_t(i * 6));
    // The levels run from 0 to 39 * 6 = 234, so they fit a byte. The vector's length gives the
    // width of 40 and the second argument the height.
    const std::vector<uint8_t> jpeg = EncodeGrayJpeg(levels, 3);
    const std::vector<uint8_t> expected = DecodeGrayWithLibjpeg(jpeg);
    TBitmap decoded;
    DecodeJpeg(jpeg, "gray.jpg", decoded, 40, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t level = expected[size_t(y) * 40 + size_t(x)];
            ASSERT_EQ(PixelAt(decoded, x, y), (TBgr{level, level, level})) << x << "," << y;
        }
}

TEST(JpegTest, SampledDecodeTakesTheMappedFullSizePixels) {
    // Enlarging too: a settings file may hold a percent above 100.
    const std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(50, 30, 9), 90);
    const auto full = DecodeWithLibjpeg(jpeg);
    // Target pixel x comes from source column x * 50 / w, rounded down. At width 17 the last
    // column, 16, takes 800 / 17 = 47; at width 120 columns 0 to 2 all take column 0, and column
    // 119 takes 49, still inside the picture.
    for (const auto& [w, h] : {std::pair{17, 11}, std::pair{120, 45}}) {
        TBitmap sampled;
        DecodeJpeg(jpeg, "noise.jpg", sampled, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(PixelAt(sampled, x, y), PixelAt(*full, x * 50 / w, y * 30 / h))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

// Through a strip, every row reaches the caller as the whole decode has it,
// before the decode writes over it: at full size (the strip's rows taken by
// the decoder itself), reduced, enlarged (several rows from one source row),
// and for a strip that does not divide the height.
TEST(JpegTest, StripDecodeTellsEveryRowBeforeWritingOverIt) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(50, 90, 4), 90);
    struct TCase {
        int Width, Height, StripRows;
    };
    // A strip of 16 leaves 10 of the 90 rows for the last turn, one of 7 leaves 6, and a strip of
    // 1 overwrites its only row each time.
    for (const TCase& c : {TCase{50, 90, 16}, TCase{50, 90, 32}, TCase{50, 90, 7},
                           TCase{23, 41, 16}, TCase{120, 200, 16}, TCase{50, 90, 1}}) {
        const std::string what = std::to_string(c.Width) + "x" + std::to_string(c.Height) +
                                 " through " + std::to_string(c.StripRows) + " rows";
        TBitmap whole;
        DecodeJpeg(jpeg, "noise.jpg", whole, c.Width, c.Height);
        TBitmap strip;
        // The copy needs its full size before the decode starts, since the callback writes
        // straight into its rows.
        TBitmap copy(c.Width, c.Height);
        int next = 0;
        // Picture row y lies in strip row y % StripRows: with 7 rows, row 9 is in strip row 2. The
        // rows must be copied inside the call, as later ones reuse their place. A failed ASSERT
        // leaves only this lambda and keeps next unchanged, so the check after the decode fails
        // too.
        const auto take = [&](int first, int count) {
            ASSERT_EQ(first, next) << what;
            ASSERT_LE(count, c.StripRows) << what;
            for (int y = first; y < first + count; ++y)
                std::memcpy(copy.ScanLine(y), strip.ScanLine(y % c.StripRows), size_t(c.Width) * 3);
            next = first + count;
        };
        DecodeJpeg(jpeg, "noise.jpg", strip, c.Width, c.Height, take, nullptr, nullptr,
                   c.StripRows);
        EXPECT_EQ(strip.Height(), c.StripRows) << what;
        // Catches a last, partly filled strip that was never handed over, which the order check
        // inside the callback can't see.
        EXPECT_EQ(next, c.Height) << what;
        EXPECT_TRUE(SameImage(copy, whole)) << what;
    }
}

// Blocks of 8 x 8 coefficients of 2 bytes, per component and padded to whole
// MCUs; a baseline file needs none of them held.
TEST(JpegTest, HeaderTellsTheDecodersCoefficientBuffers) {
    EXPECT_EQ(ReadJpegHeader(JpegHeaderOnly(0xC0, 100, 50, 0x22), "b.jpg").CoefficientBytes, 0);
    // Without subsampling an MCU is 8 x 8 pixels, so 100 x 50 is padded to 13 x 7 blocks for each
    // of three components: 273 blocks of 128 bytes.
    EXPECT_EQ(ReadJpegHeader(JpegHeaderOnly(0xC2, 100, 50, 0x11), "p.jpg").CoefficientBytes,
              3 * 13 * 7 * 128);
    // With 2 x 2 sampling an MCU covers 16 x 16 pixels, giving 7 x 4 MCUs. The first component has
    // 14 * 8 = 112 blocks and the other two 28 each: 168 blocks in all.
    EXPECT_EQ(ReadJpegHeader(JpegHeaderOnly(0xC2, 100, 50, 0x22), "p.jpg").CoefficientBytes,
              (14 * 8 + 2 * 7 * 4) * 128);
}

// Each scan is decoded over the whole picture: thousands of them would take
// minutes on a photograph, so more than any encoder writes are refused.
TEST(JpegTest, ScansBeyondWhatEncodersWriteAreRefused) {
    const std::vector<uint8_t> levels = {10, 60, 110, 160, 210, 250, 30, 90};
    TBitmap decoded;
    // 256 is the last count accepted, so this call and the next one, with 257, pin both sides of
    // the limit.
    EXPECT_NO_THROW(DecodeJpeg(EncodeGrayJpeg(levels, 16, 256), "many.jpg", decoded, 8, 16));
    try {
        DecodeJpeg(EncodeGrayJpeg(levels, 16, 257), "/photos/too-many.jpg", decoded, 8, 16);
        FAIL() << "decoded";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read the JPEG picture \"/photos/too-many.jpg\": "
                  "it has more than 256 scans, more than any encoder writes");
    }
}

TEST(JpegTest, WriterRefusesEmptyBitmapAndUnwritablePath) {
    TBitmap empty;
    EXPECT_THROW(EncodeJpeg(empty, 90), EImageError);
    // A file that can't be created is an EInOutError, unlike the EImageError for a bitmap that
    // can't be encoded.
    EXPECT_THROW(SaveJpeg(*MakeNoise(8, 8, 1), "/nonexistent-folder/x.jpg", 90), EInOutError);
}

TEST(JpegTest, TruncatedDataThrowsWithoutPrinting) {
    std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(64, 64, 2), 90);
    jpeg.resize(jpeg.size() / 2);
    TBitmap decoded;
    // libjpeg treats a premature end as a warning and by default prints it to stderr, so the
    // capture must begin before the decode.
    testing::internal::CaptureStderr();
    try {
        DecodeJpeg(jpeg, "/photos/cut.jpg", decoded, 64, 64);
        // FAIL would return here and leave stderr captured for the tests that follow; ADD_FAILURE
        // goes on to the line that ends the capture.
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_STREQ(
            e.what(),
            "Cannot read the JPEG picture \"/photos/cut.jpg\": Premature end of JPEG file");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Where bytes go into an intact JPEG, and whether the picture survives.
struct TInsertion {
    // Also becomes the test's name suffix, so it must be unique and hold only letters and digits.
    const char* Name;
    // Offset of the insertion in the file, found from its markers.
    std::function<size_t(const std::vector<uint8_t>&)> At;
    std::vector<uint8_t> Bytes;
    const char* Problem; // nullptr: decodes to the intact file's pixels
};

// GoogleTest finds this through the parameter's namespace and prints the name in place of the
// object's raw bytes.
void PrintTo(const TInsertion& c, std::ostream* os) {
    *os << c.Name;
}

// Returns the offset of the 0xFF byte in the first matching pair, starting after the two-byte
// start-of-image marker. If there is none, the test is marked failed, and offset 2 keeps the
// caller's insertion within the file.
size_t MarkerOffset(const std::vector<uint8_t>& jpeg, uint8_t code) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    ADD_FAILURE() << "no marker " << int(code);
    return 2;
}

class JpegInsertionTest : public testing::TestWithParam<TInsertion> {};

TEST_P(JpegInsertionTest, OnlyLostOrInventedPictureDataIsAnError) {
    const std::vector<uint8_t> intact = EncodeJpeg(*MakeNoise(48, 40, 3), 90);
    std::vector<uint8_t> changed = intact;
    const size_t at = GetParam().At(intact);
    changed.insert(changed.begin() + std::ptrdiff_t(at), GetParam().Bytes.begin(),
                   GetParam().Bytes.end());
    TBitmap expected;
    DecodeJpeg(intact, "intact.jpg", expected, 48, 40);
    TBitmap decoded;
    if (!GetParam().Problem) {
        DecodeJpeg(changed, "changed.jpg", decoded, 48, 40);
        EXPECT_TRUE(SameImage(decoded, expected));
        return;
    }
    try {
        DecodeJpeg(changed, "changed.jpg", decoded, 48, 40);
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        // Only part of the reason is compared, because libjpeg adds details of the damage to its
        // message.
        EXPECT_NE(e.Reason().find(GetParam().Problem), std::string::npos) << e.Reason();
    }
}

// Stray bytes between segments cost no picture data, so the first three cases decode unchanged;
// size - 2 is just before the two-byte end marker. The last case goes midway between the scan
// header and the file's end, inside the compressed data: with the header at 600 in a file of 3000
// bytes, at 1800. A restart marker there breaks the data apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegInsertionTest,
    testing::Values(TInsertion{"StrayBytesBeforeTheTables",
                               [](auto& j) { return MarkerOffset(j, 0xDB); },
                               {0x00, 0x11, 0x22},
                               nullptr},
                    TInsertion{"StrayBytesBeforeTheScan",
                               [](auto& j) { return MarkerOffset(j, 0xDA); },
                               {0x00, 0x11, 0x22},
                               nullptr},
                    TInsertion{"StrayBytesBeforeTheEnd",
                               [](auto& j) { return j.size() - 2; },
                               {0x00, 0x11, 0x22},
                               nullptr},
                    TInsertion{"RestartMarkerInsideTheData",
                               [](auto& j) { return (MarkerOffset(j, 0xDA) + j.size()) / 2; },
                               {0xFF, 0xD3},
                               "Corrupt JPEG data"}),
    [](const testing::TestParamInfo<TInsertion>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
