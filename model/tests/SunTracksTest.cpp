// SPDX-License-Identifier: MIT
#include "SkyFixture.h"

#include "platform/Bitmap.h"
#include "platform/Format.h"
#include "sun/uSolarTrack.h"
#include "sun/uSunInfo.h"
#include "web/uGrid.h"

#include <cstring>
#include <fstream>
#include <set>
#include <utility>

namespace zv::test {
namespace {

// A web well inside a 201 x 201 picture.
const TGridLoc kWeb{100, 100, 90, 30.0};

// Sets just the date and latitude, the three values that identify a day; the counts keep their
// defaults until the model computes them.
std::unique_ptr<TSunInfo> Day(int32_t month, int32_t day, double latitude) {
    auto info = std::make_unique<TSunInfo>();
    info->Month = month;
    info->Day = day;
    info->Latitude = latitude;
    return info;
}

// Compares what the model paints, counts and saves with points worked out separately. Draw goes
// through the model, YellowPixels reads back what it paints, and TrackPoints walks the solar track
// itself and projects it with the model's current web, so it must be called while the web under
// test is set.
class SunTracks : public SkyTest {
protected:
    // Saved files and Format both use this global separator, and the expected texts contain
    // points.
    void SetUp() override { FormatSettings().DecimalSeparator = '.'; }

    // Adds the day and fills in its minutes, as the sun panel does.
    TSunInfo& Draw(int32_t month, int32_t day, double latitude) {
        auto info = Day(month, day, latitude);
        // Taken before the move. Moving the unique_ptr does not move the record, so the reference
        // stays valid until the model replaces or clears that track.
        TSunInfo& record = *info;
        Sky.AddSunTrack(std::move(info));
        Sky.ComputeSunPenetration(record);
        return record;
    }

    // The pixels that a paint of the tracks on a black 201 x 201 image makes yellow.
    std::set<std::pair<int, int>> YellowPixels() {
        TBitmap image(201, 201);
        // Black background for the whole image, so that any yellow found later was painted here.
        std::memset(image.ScanLine(0), 0, size_t(image.BytesPerLine()) * 201);
        Sky.DrawSunTracks(image.Canvas());
        std::set<std::pair<int, int>> yellow;
        for (int y = 0; y < 201; ++y)
            for (int x = 0; x < 201; ++x)
                if (image.Canvas().Pixel(x, y) == clYellow)
                    yellow.insert({x, y});
        return yellow;
    }

    // The image points of a day's minutes, from the solar track and the web.
    std::set<std::pair<int, int>> TrackPoints(const TSunInfo& info) const {
        std::set<std::pair<int, int>> points;
        TSolarTrack track;
        track.Start(info);
        TTrackPoint p;
        track.Next(p);
        // The track signals its end with a point below the horizon, zenith above 90. That point is
        // not part of the day, and if it comes first the set stays empty.
        while (p.Direction.Zenith <= 90.0) {
            int32_t x = 0;
            int32_t y = 0;
            Sky.GridRef().DirectionToPoint(p.Direction, x, y);
            // Neighbouring minutes often fall on one pixel; the set keeps it once, as the painted
            // image does.
            points.insert({x, y});
            track.Next(p);
        }
        return points;
    }

    std::vector<std::string> SavedLines() {
        const std::string path = PathOf("tracks.sun");
        Sky.SaveSunPenetration(path);
        return CrLfLines(ReadFile(path));
    }
};

TEST_F(SunTracks, SameDayAgainReplacesTheOldRecordAtTheEnd) {
    Sky.AddSunTrack(Day(9, 20, 35.5));
    // Latitude is part of a day's identity, so 35.6 on the same date is a separate track.
    Sky.AddSunTrack(Day(9, 20, 35.6));
    auto again = Day(9, 20, 35.5);
    // Kept to check identity: the list must hold this very record, not the old one with new
    // values.
    const TSunInfo* newest = again.get();
    Sky.AddSunTrack(std::move(again));
    const auto& list = Sky.SunTracksRef();
    ASSERT_EQ(list.size(), 2u);
    // The old first record was removed, which moved this one to the front.
    EXPECT_EQ(list[0]->Latitude, 35.6);
    EXPECT_EQ(list[1].get(), newest);
    Sky.ClearSunTracks();
    EXPECT_TRUE(Sky.SunTracksRef().empty());
}

// Drawing a day gives its figures as counted and stored, and drawing it
// again replaces its track; whatever else the request held is not kept.
TEST_F(SunTracks, DrawSunDayCountsTheDayAndKeepsOneTrackPerDay) {
    // Half white, half black, so that the sun gets through for part of the day only.
    LoadPicture(201, 201, [](int x, int) { return x < 100; });
    Sky.SetGridLoc(kWeb);
    TSunInfo request;
    request.Month = 9;
    request.Day = 20;
    request.Latitude = 35.5;
    // A stale count that must not survive into the results.
    request.Penetration = 12345;
    const TSunInfo counted = Sky.DrawSunDay(request);
    const TSunInfo again = Sky.DrawSunDay(request);
    ASSERT_EQ(Sky.SunTracksRef().size(), 1u);
    // Looked up after both calls, because the second one replaces the record of the first.
    const TSunInfo& stored = *Sky.SunTracksRef()[0];
    for (const TSunInfo* day : {&counted, &again}) {
        EXPECT_TRUE(day->IsSame(request));
        // The minutes run from 6:01 to 17:58, both included: 1078 - 361 + 1 = 718.
        EXPECT_EQ(day->DayLength, 718);
        EXPECT_EQ(day->Penetration, stored.Penetration);
    }
    // Strictly between none and all, so the equality above is not met by a count stuck at either
    // end.
    EXPECT_GT(counted.Penetration, 0);
    EXPECT_LT(counted.Penetration, 718);
}

TEST_F(SunTracks, OpenSkyLetsTheSunThroughAllDay) {
    // White everywhere, so penetration must equal the day length of 718.
    LoadPicture(201, 201, [](int, int) { return true; });
    Sky.SetGridLoc(kWeb);
    const TSunInfo& info = Draw(9, 20, 35.5);
    EXPECT_EQ(info.DayLength, 718);
    EXPECT_EQ(info.Penetration, 718);
    EXPECT_EQ(Sky.SunTracksRef().size(), 1u);
}

TEST_F(SunTracks, ClosedCanopyBlocksEveryMinute) {
    LoadPicture(201, 201, [](int, int) { return false; });
    Sky.SetGridLoc(kWeb);
    const TSunInfo& info = Draw(6, 21, 35.5);
    EXPECT_EQ(info.DayLength, 864);
    EXPECT_EQ(info.Penetration, 0);
    const std::vector<std::string> lines = SavedLines();
    // A header, 864 minutes and the summary.
    ASSERT_EQ(lines.size(), 866u);
    EXPECT_EQ(lines[0], "35.5\t6\t21");
    // The last field of a minute line is its flag, 0 for blocked. The TAB is compared too, so a
    // longer number ending in 0 would not match.
    for (size_t i = 1; i <= 864; ++i)
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), "\t0") << lines[i];
    EXPECT_EQ(lines[865], "864\t0");
}

TEST_F(SunTracks, MinutesOutsideThePictureCountAsPenetrating) {
    // The web's centre on the picture's left edge: the eastern half of the
    // track lies off the black picture.
    LoadPicture(201, 201, [](int, int) { return false; });
    Sky.SetGridLoc(TGridLoc{0, 100, 90, 0.0});
    const TSunInfo& info = Draw(9, 20, 35.5);
    int outside = 0;
    TSolarTrack track;
    track.Start(info);
    TTrackPoint p;
    // Counts the minutes off the picture with the same web but without the model's own count. As
    // the picture is black, these are the only minutes that can penetrate.
    for (track.Next(p); p.Direction.Zenith <= 90.0; track.Next(p)) {
        int32_t x = 0;
        int32_t y = 0;
        Sky.GridRef().DirectionToPoint(p.Direction, x, y);
        if (x < 0 || y < 0 || x >= 201 || y >= 201)
            ++outside;
    }
    EXPECT_EQ(info.DayLength, 718);
    EXPECT_GT(outside, 0);
    // Some minutes must fall on either side of the edge, or the equality below would not test the
    // border.
    EXPECT_LT(outside, 718);
    EXPECT_EQ(info.Penetration, outside);

    // With a radius of 90 around -1000 the entire track is off the picture, so the whole day
    // counts as penetrating.
    Sky.SetGridLoc(TGridLoc{-1000, -1000, 90, 0.0});
    // Moving the web does not update a stored record; its minutes must be counted again.
    Sky.ComputeSunPenetration(*Sky.SunTracksRef()[0]);
    EXPECT_EQ(Sky.SunTracksRef()[0]->Penetration, 718);
}

TEST_F(SunTracks, PolarNightWritesHeaderAndZeroSummary) {
    // At 70 degrees north the sun does not rise on this date. The header and a summary of zeros
    // are written all the same.
    Sky.AddSunTrack(Day(12, 21, 70.0));
    const std::string path = PathOf("night.sun");
    Sky.SaveSunPenetration(path);
    EXPECT_EQ(ReadFile(path), "70.0\t12\t21\r\n0\t0\r\n");
}

TEST_F(SunTracks, PolarDayWritesEveryMinuteFromOneAfterMidnight) {
    Sky.AddSunTrack(Day(6, 21, 70.0));
    const std::vector<std::string> lines = SavedLines();
    // A header, the minutes 0:01 to 23:59 (23 * 60 + 59 = 1439) and the summary.
    ASSERT_EQ(lines.size(), 1441u);
    EXPECT_EQ(lines[1].substr(0, 4), "0\t1\t");
    EXPECT_EQ(lines[1439].substr(0, 6), "23\t59\t");
    // No picture: every sun point lies outside it.
    EXPECT_EQ(lines[1440], "1439\t1439");
}

TEST_F(SunTracks, MinuteLinesCarryTimeDirectionAndFlag) {
    LoadPicture(201, 201, [](int, int) { return true; });
    Sky.SetGridLoc(kWeb);
    Sky.AddSunTrack(Day(9, 20, 35.5));
    const std::vector<std::string> lines = SavedLines();
    // A header, 718 minutes and the summary.
    ASSERT_EQ(lines.size(), 720u);
    TSolarTrack track;
    track.Start(*Sky.SunTracksRef()[0]);
    TTrackPoint p;
    track.Next(p);
    // Built from a separate walk of the track, so time, zenith, azimuth and flag are checked in
    // their order and with two decimals.
    EXPECT_EQ(lines[1], "6\t1\t" + Format("%.2f", p.Direction.Zenith) + "\t" +
                            Format("%.2f", p.Direction.Azimuth) + "\t1");
    EXPECT_EQ(lines[1].substr(0, 7), "6\t1\t89.");
    // The last minute, 17:58. Like the first, it has the sun just above the horizon, at a zenith
    // angle of 89 degrees and a fraction.
    EXPECT_EQ(lines[718].substr(0, 9), "17\t58\t89.");
    // Azimuths are negative in the afternoon, so sunset lies near -89.
    EXPECT_NE(lines[718].find("\t-89."), std::string::npos) << lines[718];
    EXPECT_EQ(lines[719], "718\t718");
}

TEST_F(SunTracks, TwoTracksAreSeparatedByExactlyOneEmptyLine) {
    Sky.AddSunTrack(Day(12, 21, 70.0));
    Sky.AddSunTrack(Day(9, 20, 0.0));
    const std::string path = PathOf("two.sun");
    Sky.SaveSunPenetration(path);
    const std::string bytes = ReadFile(path);
    const std::vector<std::string> lines = CrLfLines(bytes);
    // The polar night's header, its summary and the empty line, then the second day's header, its
    // 718 minutes and its summary.
    ASSERT_EQ(lines.size(), 3u + 1u + 718u + 1u);
    EXPECT_EQ(lines[0], "70.0\t12\t21");
    EXPECT_EQ(lines[1], "0\t0");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "0.0\t9\t20");
    EXPECT_EQ(lines.back(), "718\t718");
    // The file ends right after the last summary's CR LF: the empty line stands between tracks and
    // does not follow the last one.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "\n718\t718\r\n");
}

TEST_F(SunTracks, EmptyListWritesAnEmptyFile) {
    const std::string path = PathOf("empty.sun");
    // The old content shows that the file is truncated even when there is nothing to write. The
    // temporary stream is closed before the save.
    std::ofstream(path, std::ios::binary) << "old content";
    Sky.SaveSunPenetration(path);
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(SunTracks, SavedSummaryIsCountedAtSavingTime) {
    LoadPicture(201, 201, [](int, int) { return true; });
    Sky.SetGridLoc(kWeb);
    const TSunInfo& info = Draw(9, 20, 35.5);
    TBW_Info canopyOnly;
    canopyOnly.SetValues(1.0, 1.0, 1.0, 1.0); // nothing exceeds the threshold
    // Turns the whole picture black after the day was counted, so the stored count and a fresh one
    // now differ.
    Sky.ApplyBWInfo(canopyOnly);
    const std::vector<std::string> lines = SavedLines();
    EXPECT_EQ(lines.back(), "718\t0");
    // Saving counts for the file only and does not write the new figure back into the record.
    EXPECT_EQ(info.Penetration, 718);
}

TEST_F(SunTracks, DrawSunTracksPaintsOneYellowPixelPerMinutePoint) {
    Sky.SetGridLoc(kWeb);
    Sky.AddSunTrack(Day(9, 20, 35.5));
    Sky.AddSunTrack(Day(6, 21, 35.5));
    std::set<std::pair<int, int>> expected;
    for (const auto& track : Sky.SunTracksRef())
        expected.merge(TrackPoints(*track));

    TBitmap image(201, 201);
    std::memset(image.ScanLine(0), 0, size_t(image.BytesPerLine()) * 201);
    Sky.DrawSunTracks(image.Canvas());
    std::set<std::pair<int, int>> yellow;
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 201; ++x) {
            // Looks at each pixel of the image, so a stray mark in another colour fails the test
            // as well as a missing point.
            const TColor c = image.Canvas().Pixel(x, y);
            if (c == clYellow)
                yellow.insert({x, y});
            else
                EXPECT_EQ(c, clBlack) << x << "," << y;
        }
    EXPECT_EQ(yellow, expected);
    // Painting must leave the list of tracks as it was.
    EXPECT_EQ(Sky.SunTracksRef().size(), 2u);
}

TEST_F(SunTracks, EachPaintFollowsTheCurrentWebAndList) {
    Sky.SetGridLoc(kWeb);
    Sky.AddSunTrack(Day(9, 20, 35.5));
    Sky.AddSunTrack(Day(12, 21, 35.5));
    // The result is not needed. This paint comes first so that points remembered from it, if any
    // were reused, would show up in the comparisons below.
    YellowPixels();
    Sky.AddSunTrack(Day(9, 20, 35.5)); // moves to the end
    // List order and web have both changed since the last paint.
    Sky.SetGridLoc(TGridLoc{90, 110, 80, -20.0});
    std::set<std::pair<int, int>> expected;
    for (const auto& track : Sky.SunTracksRef())
        expected.merge(TrackPoints(*track));
    EXPECT_EQ(YellowPixels(), expected);
    // Now only the projection changes; the expected points are worked out again, as they depend on
    // it.
    Sky.SetLensType(1);
    expected.clear();
    for (const auto& track : Sky.SunTracksRef())
        expected.merge(TrackPoints(*track));
    EXPECT_EQ(YellowPixels(), expected);

    Sky.ClearSunTracks();
    EXPECT_TRUE(YellowPixels().empty());
    // Again a list with one track at index 0, but of another day and a southern latitude, so
    // points left over from the cleared list would be noticed.
    Sky.AddSunTrack(Day(6, 21, -10.0));
    EXPECT_EQ(YellowPixels(), TrackPoints(*Sky.SunTracksRef()[0]));
}

TEST_F(SunTracks, TracksAreDrawnOverTheWeb) {
    Sky.SetGridLoc(kWeb);
    Sky.AddSunTrack(Day(9, 20, 35.5));
    Sky.SetWebVisible(true);
    TBitmap image(201, 201);
    std::memset(image.ScanLine(0), 0, size_t(image.BytesPerLine()) * 201);
    // The web is painted first. In the reverse order its lines could cover track pixels.
    Sky.DrawWeb(image.Canvas());
    Sky.DrawSunTracks(image.Canvas());
    for (const auto& [x, y] : TrackPoints(*Sky.SunTracksRef()[0]))
        EXPECT_EQ(RGBColor(image.ScanLine(y)[x * 3 + 2], image.ScanLine(y)[x * 3 + 1],
                           image.ScanLine(y)[x * 3]),
                  clYellow)
            << x << "," << y;
}

TEST_F(SunTracks, TinyPhotographAtTenPercentHasNoPixelsAndLetsTheSunThrough) {
    Sky.SetReduction(10);
    // Ten percent of 9 pixels is less than one whole pixel, which leaves an image without any.
    LoadPicture(9, 9, [](int, int) { return false; });
    EXPECT_TRUE(Sky.GetBWImage().Empty());
    Sky.SetGridLoc(TGridLoc{0, 0, 5, 0.0});
    const TSunInfo& info = Draw(9, 20, 35.5);
    EXPECT_EQ(info.DayLength, 718);
    // The picture is black, yet without pixels every sun point lies outside it and so counts as
    // penetrating.
    EXPECT_EQ(info.Penetration, 718);
    // Starts from 1 so that the zero below must have been written by Evaluate: no pixels means an
    // openness of 0.
    TOpennessResult result{1, 1, 1};
    Sky.Evaluate(result);
    EXPECT_EQ(result.MeanOpenness, 0.0);
    TBitmap& image = Sky.GetColorImage();
    // Both paint calls must cope with a canvas that has no pixels and leave the image empty.
    Sky.DrawWeb(image.Canvas());
    Sky.DrawSunTracks(image.Canvas());
    EXPECT_TRUE(image.Empty());
}

TEST_F(SunTracks, SmallPhotographAtTenPercentIsSampled) {
    Sky.SetReduction(10);
    LoadPicture(1000, 1000, [](int, int) { return true; });
    EXPECT_EQ(Sky.GetBWImage().Width(), 100);
    // The web is given in pixels of the reduced image: centre 50 and radius 45 fit into its width
    // of 100.
    Sky.SetGridLoc(TGridLoc{50, 50, 45, 0.0});
    const TSunInfo& info = Draw(9, 20, 35.5);
    EXPECT_EQ(info.Penetration, 718);
    TOpennessResult result;
    Sky.Evaluate(result);
    EXPECT_EQ(result.MeanOpenness, 1.0);
}

// One change of what the projection depends on, made alone after a paint.
struct TWebChange {
    const char* Name;
    TGridLoc Loc;
    int LensType;
};

// Makes GoogleTest name the change in its messages and not dump the struct's bytes.
void PrintTo(const TWebChange& c, std::ostream* os) {
    *os << c.Name;
}

class SunTracksWebChange : public SunTracks, public testing::WithParamInterface<TWebChange> {};

// Paints with the first web, applies one change, compares with freshly projected points, then goes
// back. Points kept from an earlier paint would fail one of the two comparisons.
TEST_P(SunTracksWebChange, RepaintAfterASingleChangeDrawsTheNewPoints) {
    Sky.SetGridLoc(kWeb);
    Sky.AddSunTrack(Day(6, 21, 35.5));
    const std::set<std::pair<int, int>> before = YellowPixels();
    Sky.SetGridLoc(GetParam().Loc);
    Sky.SetLensType(GetParam().LensType);
    const std::set<std::pair<int, int>> expected = TrackPoints(*Sky.SunTracksRef()[0]);
    // The change must move at least one point, or the comparison after it could pass on the old
    // points.
    ASSERT_NE(expected, before);
    EXPECT_EQ(YellowPixels(), expected);
    // Back to the first web: the points of the first paint again.
    Sky.SetGridLoc(kWeb);
    Sky.SetLensType(0);
    EXPECT_EQ(YellowPixels(), before);
}

// Each case differs from the first web, {100, 100, 90, 30.0} with lens type 0, in exactly one
// value, so a change that goes unnoticed is traced to that value by the case's name.
INSTANTIATE_TEST_SUITE_P(Changes, SunTracksWebChange,
                         testing::Values(TWebChange{"CenterX", {103, 100, 90, 30.0}, 0},
                                         TWebChange{"CenterY", {100, 97, 90, 30.0}, 0},
                                         TWebChange{"Radius", {100, 100, 70, 30.0}, 0},
                                         TWebChange{"North", {100, 100, 90, 75.0}, 0},
                                         TWebChange{"LensType", {100, 100, 90, 30.0}, 2}),
                         [](const testing::TestParamInfo<TWebChange>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace zv::test
