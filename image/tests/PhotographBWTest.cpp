// SPDX-License-Identifier: MIT
#include "TestImages.h"
#include "image/uPhotograph.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// A one-row photograph of chosen colours, loaded at 100 %.
class PhotographBWTest : public testing::Test {
protected:
    // Adding the bool counts only the switches to busy, while Busy keeps the latest state, so a
    // build that never switches the indicator off shows up.
    PhotographBWTest() {
        Photo.SetBusyIndicator([this](bool busy) {
            HourGlassShown += busy;
            Busy = busy;
        });
    }
    // The reduction is set before the load so that each colour stays one pixel. Every call
    // overwrites the same file.
    void LoadRow(const std::vector<TBgr>& colours, int height = 1) {
        WriteBmp(Folder.File("row.bmp"), *MakeRow(colours, height));
        Photo.SetReduction(100);
        Photo.Load(Folder.File("row.bmp"));
    }
    // Asking for the image builds it if it is dirty, so this call can itself raise HourGlassShown.
    // Only row 0 is read, and blue alone decides once the pixel is known to be pure black or
    // white.
    std::vector<bool> SkyRow() {
        const TBitmap& bw = Photo.GetBWImage();
        std::vector<bool> sky;
        for (int x = 0; x < bw.Width(); ++x) {
            const TBgr p = PixelAt(bw, x, 0);
            EXPECT_TRUE(p == (TBgr{0, 0, 0}) || p == (TBgr{255, 255, 255})) << x;
            sky.push_back(p.B != 0);
        }
        return sky;
    }

    TScratchFolder Folder;
    TPhotograph Photo;
    int HourGlassShown = 0; // times the busy indicator was switched on
    bool Busy = false;
};

TEST_F(PhotographBWTest, ClassifiesTheWorkedExamples) {
    // Sums 370, 490, 383, 382 under the default parameters (level 382).
    LoadRow({{100, 120, 150}, {200, 150, 140}, {100, 100, 183}, {100, 100, 182}});
    // The comparison is strict: 383 is sky, 382 is not.
    EXPECT_EQ(SkyRow(), (std::vector<bool>{false, true, true, false}));
    TBW_Info blueOnly;
    blueOnly.SetValues(0.5, 0, 0, 1.0);
    Photo.ApplyBWInfo(blueOnly);
    // Only the second pixel has a blue above the level, 200 against 100 in the others, so the
    // third is no longer sky.
    EXPECT_EQ(SkyRow(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(PhotographBWTest, ClassifiesOncePerChangeAndAlwaysAfterApply) {
    LoadRow({{200, 200, 200}, {10, 10, 10}});
    Photo.GetBWImage();
    Photo.GetBWImage();
    EXPECT_EQ(HourGlassShown, 1);
    EXPECT_FALSE(Busy);
    Photo.ApplyBWInfo(TBW_Info()); // unchanged values
    EXPECT_TRUE(Photo.IsBWDirty());
    EXPECT_EQ(HourGlassShown, 1); // applying never builds
    Photo.GetBWImage();
    // Both accessors share one build, so the count rises by one for the two calls.
    Photo.BWImageRef();
    EXPECT_EQ(HourGlassShown, 2);
    EXPECT_FALSE(Photo.IsBWDirty());
}

TEST_F(PhotographBWTest, DrawingOnTheResultLeavesTheStoredImage) {
    LoadRow({{200, 200, 200}, {10, 10, 10}});
    TBitmap& out = Photo.GetBWImage();
    out.Canvas().SetPixel(0, 0, clRed);
    out.Canvas().SetPixel(1, 0, clWhite);
    // Marks left in the bitmap would show here: the red pixel is neither black nor white, and the
    // white one would read as sky.
    EXPECT_EQ(SkyRow(), (std::vector<bool>{true, false}));
}

TEST_F(PhotographBWTest, FollowsANewReductionAndPhotograph) {
    // Two rows are needed so that halving leaves one.
    LoadRow({{200, 200, 200}, {10, 10, 10}, {200, 200, 200}, {10, 10, 10}}, 2);
    EXPECT_EQ(SkyRow().size(), 4u);
    Photo.SetReduction(50);
    EXPECT_EQ(Photo.GetBWImage().Width(), 2);
    // Halving takes columns 0 and 2, both bright. Averaging neighbours would give 105 per channel,
    // a sum of 315, below the level of 382.
    EXPECT_EQ(SkyRow(), (std::vector<bool>{true, true}));
    Photo.SetReduction(100);
    LoadRow({{10, 10, 10}, {200, 200, 200}});
    EXPECT_EQ(SkyRow(), (std::vector<bool>{false, true}));
}

} // namespace
} // namespace zv::test
