// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "platform/Bitmap.h"
#include "platform/Format.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace zv {
namespace {

// Draws the web's marks and lines on a black bitmap and checks the result pixel by pixel, either
// at single points worked out from the geometry or by counting aqua pixels in a region. The
// fixture supplies a web and a blackened image; a test sets the web, draws, then probes. Drawing
// adds to what is already there, so tests that draw twice and then expect black pixels must clear
// in between. The small-image test brings its own webs and bitmaps.
constexpr TColor kTextColor = RGBColor(136, 255, 255);

// A black 640 x 640 image with a web of radius 200 at (300, 300).
class GridDrawTest : public testing::Test {
protected:
    // North 0 replaces a new web's 45, so north lies straight up and the expected rows and columns
    // come out as whole numbers.
    GridDrawTest() : Image(640, 640) {
        Grid.SetGridLoc({300, 300, 200, 0.0});
        Clear();
    }

    void Clear() {
        for (int y = 0; y < Image.Height(); ++y)
            for (int x = 0; x < Image.Width(); ++x)
                Image.Canvas().SetPixel(x, y, clBlack);
    }

    bool Aqua(int x, int y) { return Image.Canvas().Pixel(x, y) == clAqua; }

    // Aqua pixels whose distance from the centre lies in [from, to].
    int AquaInAnnulus(double from, double to) {
        int count = 0;
        for (int y = 0; y < Image.Height(); ++y)
            for (int x = 0; x < Image.Width(); ++x) {
                const double d = std::hypot(x - 300, y - 300);
                // The distance is tested first, so the pixel is read only inside the annulus; the
                // bool adds 0 or 1.
                count += d >= from && d <= to && Aqua(x, y);
            }
        return count;
    }

    TGrid Grid;
    TBitmap Image;
};

// The rim is at row 300 - 200 = 100, so the shaft runs from 20 pixels inside it to 40 outside.
// Either neighbouring column may hold the second pixel of its width.
TEST_F(GridDrawTest, NorthMarkPointsUpWithNorthZero) {
    Grid.DrawNorthMark(Image.Canvas());
    // The shaft, two pixels wide, runs from row 120 up to row 60.
    for (int y = 62; y <= 118; ++y)
        EXPECT_TRUE(Aqua(300, y) && (Aqua(299, y) || Aqua(301, y))) << "shaft at row " << y;
    EXPECT_FALSE(Aqua(300, 122));
    EXPECT_FALSE(Aqua(300, 58));
    // Row 80 is 220 pixels from the centre; the bar reaches 10 to each side of column 300, and its
    // last drawn column is 309.
    for (int x = 290; x < 310; ++x)
        EXPECT_TRUE(Aqua(x, 80)) << "crossbar at column " << x;
    EXPECT_FALSE(Aqua(289, 80));
    EXPECT_FALSE(Aqua(310, 80)) << "the crossbar's end point is left out";
    // (295, 70) is halfway between the tip (300, 60) and the crossbar's left end (290, 80). The
    // barb is on that side alone, so the mirrored pixel stays black.
    EXPECT_TRUE(Aqua(295, 70)) << "barb";
    EXPECT_FALSE(Aqua(305, 70));
    for (int y = 490; y < 510; ++y)
        EXPECT_TRUE(Aqua(300, y)) << "south tick at row " << y;
    EXPECT_FALSE(Aqua(300, 511));
}

TEST_F(GridDrawTest, CrossbarOfNorth45HasHalfLength7) {
    Grid.SetGridLoc({300, 300, 200, 45.0});
    Grid.DrawNorthMark(Image.Canvas());
    // Q = (455, 144); the crossbar runs from (448, 137) toward (462, 151).
    EXPECT_TRUE(Aqua(448, 137));
    // The line leaves out its end point (462, 151), so this is the last pixel of the bar that is
    // sure to be drawn.
    EXPECT_TRUE(Aqua(461, 150));
    EXPECT_FALSE(Aqua(447, 136));
    EXPECT_FALSE(Aqua(463, 152));
}

TEST_F(GridDrawTest, MarksDrawCircleArrowAndTexts) {
    Grid.DrawMarks(Image.Canvas());
    EXPECT_TRUE(Aqua(100, 300));
    EXPECT_TRUE(Aqua(300, 100));
    EXPECT_FALSE(Aqua(99, 300));
    // The rim is at column 500, so the shaft starts 10 pixels outside it and ends at 549.
    for (int x = 510; x < 550; ++x)
        EXPECT_TRUE(Aqua(x, 300)) << "arrow shaft at column " << x;
    EXPECT_TRUE(Aqua(515, 294)) << "left head";
    EXPECT_TRUE(Aqua(545, 306)) << "right head";
    // A lower bound is enough: more than 50 of the 190 * 46 pixels must have exactly the text
    // colour, whatever the shapes of the letters.
    int textPixels = 0;
    for (int y = 10; y < 56; ++y)
        for (int x = 10; x < 200; ++x)
            textPixels += Image.Canvas().Pixel(x, y) == kTextColor;
    EXPECT_GT(textPixels, 50);
}

TEST_F(GridDrawTest, MarkTextsUseTheLocaleSeparator) {
    // A new web, not the fixture's, because the expected text has the default north of 45.
    TGrid grid;
    const std::array<std::string, 3> texts = grid.MarkTexts();
    EXPECT_EQ(texts[0], "Center (300, 300)");
    EXPECT_EQ(texts[1], "Radius 200");
    EXPECT_EQ(texts[2], "North 45.0");
    // The separator is global state, so it is put back right after the texts are made and before
    // they are checked.
    const char separator = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = ',';
    grid.SetGridLoc({-5, 7, 1, -137.25});
    const std::array<std::string, 3> moved = grid.MarkTexts();
    FormatSettings().DecimalSeparator = separator;
    EXPECT_EQ(moved[0], "Center (-5, 7)");
    // -137.25 lies exactly between two tenths and rounds away from zero.
    EXPECT_EQ(moved[2], "North -137,3");
}

TEST_F(GridDrawTest, EdgeCircleIsDottedOnlyBelow90) {
    Grid.DrawWebLines(Image.Canvas());
    // Only the 52 sector lines of ring 10 cross this annulus.
    EXPECT_LT(AquaInAnnulus(196.8, 198.7), 200);
    // Without this the first web's sector lines would stay and add to the second count.
    Clear();
    Grid.SetEdgeZenith(89.5); // radius Trunc(198.88...) = 198
    Grid.DrawWebLines(Image.Canvas());
    const int dotted = AquaInAnnulus(196.8, 198.7);
    // A solid circle of radius 198 has about 1120 pixels and a half-drawn one about 600; the
    // sector lines add roughly 52 * 2. The bounds separate these cases.
    EXPECT_GT(dotted, 250);
    EXPECT_LT(dotted, 900) << "a dotted, not a solid circle";
    EXPECT_TRUE(Aqua(100, 300)) << "outermost ring circle still at 200";
}

TEST_F(GridDrawTest, RingCirclesFollowTheProjection) {
    Grid.DrawWebLines(Image.Canvas());
    EXPECT_TRUE(Aqua(100, 300));
    EXPECT_TRUE(Aqua(300, 100));
    // The first circle's pixel at column 100 would otherwise still be aqua when the test expects
    // black there.
    Clear();
    Grid.SetLensType(1); // the horizon lies just below 200 pixels: 199
    Grid.DrawWebLines(Image.Canvas());
    EXPECT_FALSE(Aqua(100, 300));
    EXPECT_TRUE(Aqua(101, 300));
    EXPECT_FALSE(Aqua(300, 100));
    EXPECT_TRUE(Aqua(300, 101));
}

TEST_F(GridDrawTest, RingZeroSectorLinesStartAtCentre) {
    Grid.DrawWebLines(Image.Canvas()); // ring 0 ends at radius 19
    // North and west end one pixel off the axis: SinDeg(360) and CosDeg(450)
    // are not quite 0, and the positions truncate.
    for (int t = 1; t < 18; ++t) {
        EXPECT_TRUE(Aqua(300, 300 + t)) << "south " << t;
        EXPECT_TRUE(Aqua(300 - t, 300)) << "east " << t;
        EXPECT_TRUE(Aqua(300, 300 - t) || Aqua(299, 300 - t)) << "north " << t;
        EXPECT_TRUE(Aqua(300 + t, 300) || Aqua(300 + t, 299)) << "west " << t;
    }
    // Ring 0 has four sectors, whose lines lie along the axes with north at 0, so the diagonals
    // stay black.
    EXPECT_FALSE(Aqua(305, 295));
    EXPECT_FALSE(Aqua(295, 305));
}

TEST_F(GridDrawTest, WebBeyondTheImageIsClipped) {
    Grid.SetGridLoc({-100, 300, 200, 45.0});
    Grid.DrawMarksAndWeb(Image.Canvas());
    EXPECT_TRUE(Aqua(99, 300)) << "the box's right edge is exclusive";
    EXPECT_TRUE(Aqua(120, 300)) << "arrow shaft";
    Clear();
    // Centre plus radius no longer fits in 32 bits here, and the angles are far beyond any
    // integer. There is nothing to look up afterwards; the drawing has to return.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Grid.SetGridLoc({kMax, -kMax, kMax, 1e200});
    Grid.SetEdgeZenith(1e300);
    Grid.DrawMarksAndWeb(Image.Canvas());
}

void Blacken(TBitmap& image) {
    for (int y = 0; y < image.Height(); ++y)
        std::memset(image.ScanLine(y), 0, size_t(image.Width()) * 3);
}

// Circles that cannot touch the image are left out, but one that reaches it
// by a pixel, at an edge or a corner, is drawn.
TEST(GridDrawSmallImage, CirclesThatReachTheImageAreDrawn) {
    struct TCase {
        TGridLoc Loc;
        double Distance; // of the horizon circle's pixels on the image
    };
    // The image is 64 x 48. The first circle ends at column 0, the second begins at column 63, and
    // the fourth passes the corner (0, 0) at distance 141.4. The last surrounds the image, whose
    // corner (0, 0) is exactly hypot(32, 24) = 40 away.
    for (const TCase& c : {TCase{{-200, 24, 201, 0.0}, 201}, TCase{{263, 24, 200, 0.0}, 200},
                           TCase{{32, -150, 151, 0.0}, 151}, TCase{{-100, -100, 142, 0.0}, 142},
                           TCase{{32, 24, 40, 0.0}, 40}}) {
        TGrid grid;
        grid.SetGridLoc(c.Loc);
        TBitmap image(64, 48);
        Blacken(image);
        grid.DrawWebLines(image.Canvas());
        int onRim = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                onRim +=
                    image.Canvas().Pixel(x, y) == clAqua &&
                    std::abs(std::hypot(x - c.Loc.CenterX, y - c.Loc.CenterY) - c.Distance) < 2;
        EXPECT_GT(onRim, 0) << c.Loc.CenterX << ", " << c.Loc.CenterY << ", " << c.Loc.Radius;
    }
}

} // namespace
} // namespace zv
