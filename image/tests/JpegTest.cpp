#include "TestImages.h"
#include "image/JpegReader.h"
#include "image/JpegWriter.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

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
    for (const auto& [w, h] : {std::pair{17, 11}, std::pair{120, 45}}) {
        TBitmap sampled;
        DecodeJpeg(jpeg, "noise.jpg", sampled, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(PixelAt(sampled, x, y), PixelAt(*full, x * 50 / w, y * 30 / h))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(JpegTest, WriterRefusesEmptyBitmapAndUnwritablePath) {
    TBitmap empty;
    EXPECT_THROW(EncodeJpeg(empty, 90), EImageError);
    EXPECT_THROW(SaveJpeg(*MakeNoise(8, 8, 1), "/nonexistent-folder/x.jpg", 90), EInOutError);
}

TEST(JpegTest, TruncatedDataThrowsWithoutPrinting) {
    std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(64, 64, 2), 90);
    jpeg.resize(jpeg.size() / 2);
    TBitmap decoded;
    testing::internal::CaptureStderr();
    try {
        DecodeJpeg(jpeg, "/photos/cut.jpg", decoded, 64, 64);
        ADD_FAILURE() << "no error";
    } catch (const EImageError& e) {
        EXPECT_STREQ(
            e.what(),
            "Cannot read the JPEG picture \"/photos/cut.jpg\": Premature end of JPEG file");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace zv::test
