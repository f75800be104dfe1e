// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "testsupport/BitmapCompare.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <cstring>

namespace zv::test {
namespace {

// Exercises the sky model as a whole: its starting state, the passing on of web and lens settings
// to the grid, the share of known pixels, web painting, and the one image it hands out. The tests
// of painting and dragging build their numbers on the default web, centre (300, 300) and radius
// 200, that the first test pins down. Outcomes are read back through the model's getters and its
// grid, or by comparing painted images.
TEST_F(SkyTest, NewSkyHoldsDefaultsAndNothingElse) {
    TSky sky;
    EXPECT_FALSE(sky.GetWebVisible());
    EXPECT_EQ(sky.CellsRef().GetCount(), 360);
    EXPECT_TRUE(sky.SunTracksRef().empty());
    EXPECT_FALSE(sky.PhotographRef().HasPicture());
    EXPECT_TRUE(sky.GetColorImage().Empty());
    TGridLoc loc;
    sky.GetGridLoc(loc);
    EXPECT_EQ(loc.CenterX, 300);
    EXPECT_EQ(loc.CenterY, 300);
    EXPECT_EQ(loc.Radius, 200);
    EXPECT_EQ(loc.North, 45.0);
    EXPECT_EQ(sky.GridRef().GetLensType(), 0);
    EXPECT_EQ(sky.GridRef().GetEdgeZenith(), 90.0);
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(sky.CellsRef().GetCell(i).GetOpenness(), 0.0);
}

TEST_F(SkyTest, GridLocRoundTrips) {
    // A centre left of the image, one far below it and a negative north: the values must come back
    // neither clamped nor brought into 0 to 360.
    const TGridLoc loc{-12, 4000, 77, -123.25};
    Sky.SetGridLoc(loc);
    TGridLoc back;
    Sky.GetGridLoc(back);
    EXPECT_EQ(back.CenterX, -12);
    EXPECT_EQ(back.CenterY, 4000);
    EXPECT_EQ(back.Radius, 77);
    EXPECT_EQ(back.North, -123.25);
}

TEST_F(SkyTest, ProjectionSettingsReachTheWeb) {
    Sky.SetLensType(2);
    // 7 is no known lens type, so the call must leave the 2 set just before.
    Sky.SetLensType(7);
    Sky.SetEdgeZenith(75.5);
    EXPECT_EQ(Sky.GridRef().GetLensType(), 2);
    EXPECT_EQ(Sky.GridRef().GetEdgeZenith(), 75.5);
}

// The lens's field leaves pixels unknown only under "outside pixels are
// unknown", and the figures follow each change of the field or the rule.
TEST_F(SkyTest, PixelsBeyondTheLensFieldAreUnknownUnderTheOutsideRule) {
    LoadPicture(300, 300, [](int, int) { return true; });
    Sky.SetGridLoc({150, 150, 140, 0.0});
    struct TStep {
        bool OutsideUnknown;
        double Edge;
        bool Whole; // every pixel of the circle known
    };
    // Coverage of the latest step that had unknown pixels. The step to 80 degrees must exceed the
    // one at 60; the steps with everything known are left out of this comparison.
    double last = 0.0;
    for (const TStep& step :
         {TStep{false, 60.0, true}, TStep{true, 60.0, false}, TStep{true, 80.0, false},
          TStep{true, 90.0, true}, TStep{false, 45.0, true}}) {
        Sky.SetOutsideUnknown(step.OutsideUnknown);
        Sky.SetEdgeZenith(step.Edge);
        TOpennessResult result;
        Sky.Evaluate(result);
        // Stays 1 on a white picture even when part of the circle is unknown: such pixels are left
        // out of the mean and not counted as closed.
        EXPECT_EQ(result.MeanOpenness, 1.0);
        EXPECT_EQ(result.Covered == 1.0, step.Whole) << step.Edge << " " << result.Covered;
        if (step.OutsideUnknown && !step.Whole) {
            EXPECT_GT(result.Covered, last); // a wider field covers more
            last = result.Covered;
        }
    }
}

TEST_F(SkyTest, DrawWebDrawsMarksOnlyUnlessTheWebIsVisible) {
    // Large enough for the whole default web, which reaches from 100 to 500 in both directions.
    TBitmap expectMarks(600, 600), expectWeb(600, 600), drawn(600, 600);
    // Clears all 600 rows from the first scan line on, which relies on the rows lying one after
    // another in memory.
    for (TBitmap* b : {&expectMarks, &expectWeb, &drawn})
        std::memset(b->ScanLine(0), 0, size_t(b->BytesPerLine()) * 600);
    Sky.GridRef().DrawMarks(expectMarks.Canvas());
    Sky.GridRef().DrawMarksAndWeb(expectWeb.Canvas());
    // The two reference images must differ, or the comparisons below would prove nothing about
    // visibility.
    ASSERT_FALSE(SameImage(expectMarks, expectWeb));

    Sky.DrawWeb(drawn.Canvas());
    EXPECT_TRUE(SameImage(drawn, expectMarks));

    // Cleared again, so that what the first paint left cannot count towards the second.
    std::memset(drawn.ScanLine(0), 0, size_t(drawn.BytesPerLine()) * 600);
    Sky.SetWebVisible(true);
    EXPECT_TRUE(Sky.GetWebVisible());
    Sky.DrawWeb(drawn.Canvas());
    EXPECT_TRUE(SameImage(drawn, expectWeb));
}

TEST_F(SkyTest, ImagesAreOneWorkingCopyRefilledByEachCall) {
    LoadPicture(40, 30, [](int x, int) { return x < 20; });
    TBitmap& color = Sky.GetColorImage();
    // The picture is black at x = 30, so the yellow pixel can only vanish if the next call refills
    // the image.
    color.Canvas().SetPixel(30, 5, clYellow);
    TBitmap& bw = Sky.GetBWImage();
    // Both getters return the same object, so a reference kept from one call shows other contents
    // after the next.
    EXPECT_EQ(&color, &bw);
    EXPECT_EQ(bw.Width(), 40);
    EXPECT_EQ(bw.Height(), 30);
    EXPECT_EQ(bw.Canvas().Pixel(30, 5), clBlack);
    EXPECT_EQ(bw.Canvas().Pixel(5, 5), clWhite);
}

TEST_F(SkyTest, HitTestsAndDragsGoToTheWeb) {
    EXPECT_TRUE(Sky.IsInCircle(300, 300));
    // The corner is about 424 pixels from the centre, beyond the radius of 200.
    EXPECT_FALSE(Sky.IsInCircle(0, 0));
    Sky.MoveWeb(10, -20);
    Sky.ResizeWeb(5);
    TGridLoc loc;
    Sky.GetGridLoc(loc);
    EXPECT_EQ(loc.CenterX, 310);
    EXPECT_EQ(loc.CenterY, 280);
    EXPECT_EQ(loc.Radius, 205);
    // The point lies straight below the moved centre (310, 280). Once north points there its
    // azimuth reads 180, not 0.
    Sky.PointNorthTo(310, 400);
    TPolar d;
    Sky.DirectionAt(310, 400, d);
    EXPECT_NEAR(d.Azimuth, 180.0, 1e-9); // bearings come from an arc cosine
    Sky.DirectionAt(310, 280, d);
    // The centre itself is the zenith. Its azimuth has no meaning and is not checked.
    EXPECT_EQ(d.Zenith, 0.0);
}

} // namespace
} // namespace zv::test
