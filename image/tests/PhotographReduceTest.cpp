// SPDX-License-Identifier: MIT
#include "TestImages.h"
#include "image/JpegWriter.h"
#include "image/uPhotograph.h"
#include "platform/Errors.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

namespace zv::test {
namespace {

// Checks how a photograph is brought to a percent of its size: the dimensions, the source pixels
// taken, when the picture is decoded again, and what then happens to the black/white image. All
// but the last test write a picture into the scratch folder, load it and compare the result with
// the source or with a reference decode. The percent can be set before Load, after it or along
// with it. Tests that set none rely on the initial 50.
class PhotographReduceTest : public testing::Test {
protected:
    TScratchFolder Folder;
    // Googletest builds a new fixture for each test, so no percent or picture carries over from
    // one test to the next.
    TPhotograph Photo;
};

struct TSizeCase {
    int Width, Height, Percent;
    int ReducedWidth, ReducedHeight;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSizeCase; without it a failing case is shown as raw bytes.
void PrintTo(const TSizeCase& c, std::ostream* os) {
    *os << c.Width << "x" << c.Height << " at " << c.Percent << " %";
}

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would be ambiguous.
class ReducedSizeTest : public PhotographReduceTest,
                        public testing::WithParamInterface<TSizeCase> {};

TEST_P(ReducedSizeTest, TruncatesSizeTimesPercentOverHundred) {
    const TSizeCase c = GetParam();
    WriteBmp(Folder.File("p.bmp"), *MakePaletted(c.Width, c.Height, 200));
    Photo.SetReduction(c.Percent);
    Photo.Load(Folder.File("p.bmp"));
    EXPECT_EQ(Photo.ColorImageRef().Width(), c.ReducedWidth);
    EXPECT_EQ(Photo.ColorImageRef().Height(), c.ReducedHeight);
    EXPECT_EQ(Photo.GetBWImage().Width(), c.ReducedWidth);
}

// Sizes are cut, not rounded: 1333 * 50 / 100 is 666.5 and gives 666, 1536 * 55 / 100 is 844.8 and
// gives 844. When one side falls to 0 the whole image is empty: 9 x 30 at 10 % would be 0 x 3 and
// is expected as 0 x 0, as are zero and negative percents. Above 100 the image grows.
INSTANTIATE_TEST_SUITE_P(Sizes, ReducedSizeTest,
                         testing::Values(TSizeCase{3008, 2000, 50, 1504, 1000},
                                         TSizeCase{2001, 1333, 50, 1000, 666},
                                         TSizeCase{1536, 20, 55, 844, 11},
                                         TSizeCase{9, 30, 10, 0, 0}, TSizeCase{40, 30, 0, 0, 0},
                                         TSizeCase{40, 30, -50, 0, 0},
                                         TSizeCase{40, 30, 250, 100, 75}));

TEST_F(PhotographReduceTest, SamplesTheMappedSourcePixels) {
    const auto picture = MakeNoise(2001, 7, 3);
    WriteBmp(Folder.File("p.bmp"), *picture);
    Photo.Load(Folder.File("p.bmp"));
    const TBitmap& reduced = Photo.ColorImageRef();
    // Fatal checks, since the loop below addresses pixels by these dimensions.
    ASSERT_EQ(reduced.Width(), 1000);
    ASSERT_EQ(reduced.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 1000; ++x)
            ASSERT_EQ(PixelAt(reduced, x, y), PixelAt(*picture, x * 2001 / 1000, y * 7 / 3));
}

TEST_F(PhotographReduceTest, HundredPercentIsThePhotographPixelForPixel) {
    const auto picture = MakeNoise(33, 17, 8);
    WriteBmp(Folder.File("p.bmp"), *picture);
    const std::vector<uint8_t> jpeg = EncodeJpeg(*picture, 85);
    WriteFile(Folder.File("p.jpg"), jpeg);
    Photo.SetReduction(100);
    Photo.Load(Folder.File("p.bmp"));
    EXPECT_TRUE(SameImage(Photo.ColorImageRef(), *picture));
    Photo.Load(Folder.File("p.jpg"));
    // JPEG is lossy, so the reference is a libjpeg decode of the same bytes and not the picture
    // that was encoded.
    EXPECT_TRUE(SameImage(Photo.ColorImageRef(), *DecodeWithLibjpeg(jpeg)));
}

TEST_F(PhotographReduceTest, JpegIsDecodedAgainForEveryNewReduction) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(40, 30, 2), 90);
    WriteFile(Folder.File("p.jpg"), jpeg);
    const auto full = DecodeWithLibjpeg(jpeg);
    Photo.Load(Folder.File("p.jpg"));
    std::filesystem::remove(Folder.File("p.jpg")); // the picture keeps the file as read
    Photo.SetReduction(35);
    // 40 * 35 / 100 = 14, and 30 * 35 / 100 = 10.5 is cut to 10.
    ASSERT_EQ(Photo.ColorImageRef().Width(), 14);
    ASSERT_EQ(Photo.ColorImageRef().Height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(PixelAt(Photo.ColorImageRef(), x, y),
                      PixelAt(*full, x * 40 / 14, y * 30 / 10));
    // The full picture cannot be recovered from 14 x 10 pixels, so a match here proves a new
    // decode from the kept bytes.
    Photo.SetReduction(100);
    EXPECT_TRUE(SameImage(Photo.ColorImageRef(), *full));
}

// Loading at a percent is loading and then setting it, decoded once; a
// refused name leaves the percent, as the second call would not be reached.
TEST_F(PhotographReduceTest, LoadAtAPercentIsLoadThenSetReduction) {
    WriteFile(Folder.File("p.jpg"), EncodeJpeg(*MakeNoise(40, 30, 2), 90));
    TPhotograph twoSteps;
    twoSteps.Load(Folder.File("p.jpg"));
    twoSteps.SetReduction(35);
    Photo.Load(Folder.File("p.jpg"), 35);
    EXPECT_EQ(Photo.GetReduction(), 35);
    // Asked before BWImageRef below, while the black/white image is still waiting to be computed.
    EXPECT_TRUE(Photo.IsBWDirty());
    EXPECT_TRUE(SameImage(Photo.ColorImageRef(), twoSteps.ColorImageRef()));
    EXPECT_TRUE(SameImage(Photo.BWImageRef(), twoSteps.BWImageRef()));
    EXPECT_THROW(Photo.Load(Folder.File("p.gif"), 80), EImageError);
    EXPECT_EQ(Photo.GetReduction(), 35);
}

TEST_F(PhotographReduceTest, SameReductionChangesNothing) {
    WriteBmp(Folder.File("p.bmp"), *MakeNoise(20, 10, 1));
    Photo.Load(Folder.File("p.bmp"));
    // Fetching the black/white image computes it and clears the dirty flag, so that a later change
    // of the flag can be seen.
    Photo.GetBWImage();
    ASSERT_FALSE(Photo.IsBWDirty());
    // 50 is the percent a photograph starts with, so this call asks for what is already there.
    Photo.SetReduction(50);
    EXPECT_FALSE(Photo.IsBWDirty());
    Photo.SetReduction(60);
    EXPECT_TRUE(Photo.IsBWDirty());
    EXPECT_EQ(Photo.ColorImageRef().Width(), 12);
}

TEST_F(PhotographReduceTest, AbsurdPercentThrowsAndKeepsTheImage) {
    WriteBmp(Folder.File("p.bmp"), *MakeNoise(100, 100, 1));
    Photo.Load(Folder.File("p.bmp"));
    TBitmap before;
    // A copy, because a reference would show whatever the photograph holds after the failed call.
    before.Assign(Photo.ColorImageRef());
    // INT_MAX times a side of 100 does not fit an int. 2000000 does fit, but asks for 2000000
    // pixels a side, far beyond the limit named in the message.
    for (const int percent : {INT_MAX, 2000000}) {
        try {
            Photo.SetReduction(percent);
            FAIL() << "no error at " << percent;
        } catch (const EImageError& e) {
            EXPECT_NE(std::string(e.what()).find("2 GiB"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(Folder.File("p.bmp")), std::string::npos);
        }
        EXPECT_TRUE(SameImage(Photo.ColorImageRef(), before));
    }
}

TEST_F(PhotographReduceTest, GetColorImageRefillsTheSameWorkingCopy) {
    WriteBmp(Folder.File("p.bmp"), *MakeNoise(20, 10, 1));
    Photo.Load(Folder.File("p.bmp"));
    TBitmap& first = Photo.GetColorImage();
    const TBgr original = PixelAt(first, 3, 2);
    first.Canvas().SetPixel(3, 2, clWhite);
    first.Canvas().SetPixel(4, 2, clBlack);
    TBitmap& second = Photo.GetColorImage();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(PixelAt(second, 3, 2), original);
    EXPECT_TRUE(SameImage(second, Photo.ColorImageRef()));
    // Both getters hand out one bitmap, so fetching the black/white image replaces the colours a
    // caller still holds by reference.
    EXPECT_EQ(&Photo.GetBWImage(), &first);
}

TEST_F(PhotographReduceTest, NewPhotographStartsEmpty) {
    EXPECT_FALSE(Photo.HasPicture());
    EXPECT_EQ(Photo.GetReduction(), 50);
    EXPECT_FALSE(Photo.IsBWDirty());
    EXPECT_TRUE(Photo.GetColorImage().Empty());
    EXPECT_TRUE(Photo.GetBWImage().Empty());
}

} // namespace
} // namespace zv::test
