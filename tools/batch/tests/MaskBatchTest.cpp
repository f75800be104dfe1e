// SPDX-License-Identifier: MIT
// Masks and unknown pixels through the whole tool: the options, the folder's
// zvl.mask and mask images, the covered column and the NA figures.
#include "image/ImageCircle.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/MaskOptions.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "platform/Format.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace zv::batch {
namespace {

using test::ReadFile;
using test::RunInProcess;
using test::TScratchFolder;
using test::WriteFile;

// Sky left of column 300, canopy (black) right of it; at 100 % the web
// (300, 200, 180) lies wholly on the 600 x 400 image.
void WriteHalfSky(const std::string& path) {
    QImage image(600, 400, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 300 ? qRgb(190, 210, 250) : qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

void WriteAllSky(const std::string& path, int width = 600, int height = 400) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(190, 210, 250));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

// Black over the right half: masked.
void WriteRightHalfMask(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

struct TRow {
    double Openness = 0, Soc = 0, Uoc = 0, Covered = 0;
};

TRow ReadRow(const test::TToolRun& run) {
    const std::vector<std::string> lines = test::Split(run.Out, '\n');
    EXPECT_EQ(lines.size(), 2u) << run.Out << run.Err;
    EXPECT_EQ(lines.empty() ? "" : lines[0], "file\topenness\tsoc\tuoc\tcovered");
    const std::vector<std::string> f = test::FirstRowFields(run.Out);
    if (f.size() < 5)
        return {};
    return {StrToFloat(f[1], '.'), StrToFloat(f[2], '.'), StrToFloat(f[3], '.'),
            StrToFloat(f[4], '.')};
}

// The one photograph's line of a run, its fields by column name.
struct TNamedRow {
    std::vector<std::string> Names;
    std::vector<std::string> Values;
    std::string operator[](const std::string& name) const {
        const auto at = std::find(Names.begin(), Names.end(), name);
        return at == Names.end() ? std::string("missing") : Values[size_t(at - Names.begin())];
    }
};

TNamedRow NamedRow(const test::TToolRun& run) {
    const std::vector<std::string> lines = test::Split(run.Out, '\n');
    EXPECT_EQ(lines.size(), 2u) << run.Out << run.Err;
    TNamedRow row;
    if (lines.size() == 2) {
        row.Names = test::Split(lines[0], '\t');
        row.Values = test::FirstRowFields(run.Out);
    }
    EXPECT_EQ(row.Names.size(), row.Values.size());
    if (row.Values.size() != row.Names.size())
        row = TNamedRow();
    return row;
}

const std::vector<std::string> kWeb = {"--reduction", "100",      "--center", "300",
                                       "200",         "--radius", "180"};

std::vector<std::string> Args(const std::string& photo, std::vector<std::string> extra) {
    std::vector<std::string> args = {photo};
    args.insert(args.end(), kWeb.begin(), kWeb.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The canopy half masked, by each way of giving a mask: the figures are
// those of the sky half alone, on half the hemisphere; the sector follows
// the web's north, so that the same sector under another north masks the
// sky half instead.
struct THalfCase {
    std::string Name;
    std::vector<std::string> Extra;
    std::string MaskFile; // zvl.mask content
    bool MaskImage = false;
    double Openness = 0;
};

void PrintTo(const THalfCase& c, std::ostream* os) {
    *os << c.Name;
}

class HalfMaskedTest : public testing::TestWithParam<THalfCase> {};

TEST_P(HalfMaskedTest, GivesTheFiguresOfTheOtherHalf) {
    const THalfCase& c = GetParam();
    TScratchFolder photos;
    WriteHalfSky(photos.File("a.bmp"));
    if (!c.MaskFile.empty())
        WriteFile(photos.File("zvl.mask"), c.MaskFile);
    if (c.MaskImage)
        WriteRightHalfMask(photos.File("a.mask.png"), 600, 400);
    TScratchFolder zvl;
    std::vector<std::string> extra = c.Extra;
    extra.insert(extra.end(), {"--zvl", zvl.Path()});
    const test::TToolRun run = RunInProcess(Args(photos.File("a.bmp"), extra));
    EXPECT_EQ(run.Status, 0) << run.Err;
    const TRow row = ReadRow(run);
    EXPECT_NEAR(row.Openness, c.Openness, 1.0);
    EXPECT_NEAR(row.Soc, c.Openness, 1.0);
    EXPECT_NEAR(row.Uoc, c.Openness, 1.0);
    EXPECT_NEAR(row.Covered, 50.0, 1.5);
    // The cells wholly under the mask have no openness in the cell file.
    EXPECT_NE(ReadFile(zvl.File("a.zvl")).find("\tNA\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, HalfMaskedTest,
    testing::Values(
        // North 180: the screen bearing is the azimuth, the right half 0 to 180.
        THalfCase{
            "Sector", {"--north", "180", "--mask-sector", "0", "180", "0", "90"}, "", false, 100},
        THalfCase{"SectorUnderNorth0",
                  {"--north", "0", "--mask-sector", "0", "180", "0", "90"},
                  "",
                  false,
                  0},
        THalfCase{"FolderLine", {"--north", "180"}, "a.bmp\tsector 0 180 0 90\r\n", false, 100},
        THalfCase{"FolderDefault", {"--north", "180"}, "*\tsector 0 180 0 90\r\n", false, 100},
        THalfCase{"Polygon", {}, "a.bmp\tpolygon 300 0 600 0 600 400 300 400\r\n", false, 100},
        THalfCase{"MaskImage", {}, "", true, 100}),
    [](const testing::TestParamInfo<THalfCase>& info) { return info.param.Name; });

// An all-sky photograph with a masked tripod is still wholly open, on less
// than all of the hemisphere.
TEST(MaskBatch, AllSkyWithAMaskedTripodStaysOpen) {
    TScratchFolder photos;
    WriteAllSky(photos.File("a.bmp"));
    WriteFile(photos.File("zvl.mask"), "a.bmp\tpolygon 290 200 310 200 330 390 270 390\r\n");
    const TRow row = ReadRow(RunInProcess(Args(photos.File("a.bmp"), {})));
    EXPECT_EQ(row.Openness, 100.0);
    EXPECT_EQ(row.Soc, 100.0);
    EXPECT_EQ(row.Uoc, 100.0);
    EXPECT_LT(row.Covered, 100.0);
    EXPECT_GT(row.Covered, 90.0);
}

// A full-frame fisheye: its web reaches beyond the frame; off-image pixels
// as canopy close part of an all-sky picture, as unknown they leave it open.
TEST(MaskBatch, FullFrameWithOutsideUnknownRestsOnTheImage) {
    TScratchFolder photos;
    WriteAllSky(photos.File("a.bmp"), 600, 400);
    EXPECT_EQ(FullFrameRadius(600, 400), 359); // half of 721.1, less 2
    const std::vector<std::string> frame = {photos.File("a.bmp"), "--reduction", "100",
                                            "--full-frame"};
    std::vector<std::string> unknown = frame;
    unknown.insert(unknown.end(), {"--outside", "unknown"});
    const TRow known = ReadRow(RunInProcess(unknown));
    EXPECT_EQ(known.Openness, 100.0);
    EXPECT_GT(known.Covered, 40.0);
    EXPECT_LT(known.Covered, 90.0);
    std::vector<std::string> canopy = frame;
    canopy.insert(canopy.end(), {"--outside", "canopy", "--mask-sector", "0", "1", "89", "90"});
    const TRow closed = ReadRow(RunInProcess(canopy));
    EXPECT_LT(closed.Openness, 90.0);
}

// Sun minutes on unknown pixels are neither open nor blocked: the table
// counts them apart and the sun file flags them NA.
TEST(MaskBatch, SunMinutesOnUnknownPixelsAreCountedApart) {
    TScratchFolder photos;
    TScratchFolder sun;
    WriteAllSky(photos.File("a.bmp"));
    // The web reaches below the image, where the low sun of a northern
    // summer's morning and evening stands under north 0.
    const test::TToolRun run =
        RunInProcess({photos.File("a.bmp"), "--reduction", "100", "--center", "300", "100",
                      "--radius", "180", "--north", "0", "--outside", "unknown", "--sun", "48", "6",
                      "21", "--sun-file", sun.Path()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = test::Split(run.Out, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "file\topenness\tsoc\tuoc\tcovered\tdaylength_48_6_21\t"
                        "penetration_48_6_21\tunknown_48_6_21");
    const std::vector<std::string> f = test::FirstRowFields(run.Out);
    ASSERT_EQ(f.size(), 8u);
    const int day = std::stoi(f[5]), open = std::stoi(f[6]), unknown = std::stoi(f[7]);
    EXPECT_GT(unknown, 0);
    EXPECT_GT(open, 0);
    EXPECT_EQ(open + unknown, day); // all sky wherever the sun is on the image
    const std::string file = ReadFile(sun.File("a.sun"));
    EXPECT_NE(file.find("\tNA\r\n"), std::string::npos);
    EXPECT_NE(file.find(f[5] + "\t" + f[6] + "\t" + f[7] + "\r\n"), std::string::npos);
}

// The season's direct light rests on the sun cells with an openness: an
// all-sky photograph with the summer sun's south half masked stays wholly
// open, on part of the beam weight.
TEST(MaskBatch, SeasonLightRestsOnTheKnownSunCells) {
    TScratchFolder photos;
    WriteAllSky(photos.File("a.bmp"));
    const test::TToolRun run =
        RunInProcess(Args(photos.File("a.bmp"), {"--north", "0", "--mask-sector", "90", "270", "0",
                                                 "90", "--season", "48", "06-01", "06-30"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TNamedRow row = NamedRow(run);
    ASSERT_FALSE(row.Names.empty());
    ASSERT_EQ(row.Names.back(), "season_covered");
    const double covered = StrToFloat(row.Values.back(), '.');
    EXPECT_GT(covered, 5.0);
    EXPECT_LT(covered, 95.0);
    EXPECT_EQ(row["season_dir_pct"], "100.0");
    // The sun's minutes over the masked half are neither open nor blocked.
    const int unknown = std::stoi(row["season_unknown_minutes"]);
    EXPECT_GT(unknown, 0);
    EXPECT_EQ(std::stoi(row["season_penetration_minutes"]) + unknown,
              std::stoi(row["season_sun_minutes"]));
}

// A lens of 120 degrees (the settings line's view angle): with outside
// pixels unknown, what lies beyond 60 degrees of zenith is unknown too, for
// the openness, the sun minutes and the canopy zones alike; with the default
// rule the view angle changes no figure.
TEST(MaskBatch, PixelsBeyondANarrowLensFieldAreUnknown) {
    TScratchFolder photos;
    WriteAllSky(photos.File("a.bmp"));
    const std::string line = "a.bmp\t0.500\t1.000\t1.000\t1.000\t300\t200\t180\t180.000\t100\t0";
    const std::vector<std::string> args = {photos.File("a.bmp"), "--sun",   "48", "6",  "21",
                                           "--canopy",           "--rings", "0",  "75", "5"};
    WriteFile(photos.File("zvl.ini"), line + "\t180.00\r\n");
    const test::TToolRun wide = RunInProcess(args);
    WriteFile(photos.File("zvl.ini"), line + "\t120.00\r\n");
    const test::TToolRun narrow = RunInProcess(args);
    ASSERT_EQ(narrow.Status, 0) << narrow.Err;
    EXPECT_EQ(narrow.Out, wide.Out);

    std::vector<std::string> unknown = args;
    unknown.insert(unknown.end(), {"--outside", "unknown"});
    const test::TToolRun run = RunInProcess(unknown);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TNamedRow row = NamedRow(run);
    ASSERT_FALSE(row.Names.empty());
    EXPECT_EQ(row["openness"], "100.0");
    // The cells up to 57.77 degrees and part of the next ring are known.
    const double covered = StrToFloat(row["covered"], '.');
    EXPECT_GT(covered, 168.0 / 3.6);
    EXPECT_LT(covered, 208.0 / 3.6);
    // The low sun of the morning and evening is beyond the field.
    const int unknownMinutes = std::stoi(row["unknown_48_6_21"]);
    EXPECT_GT(unknownMinutes, 0);
    EXPECT_EQ(std::stoi(row["penetration_48_6_21"]) + unknownMinutes,
              std::stoi(row["daylength_48_6_21"]));
    // Rings 0-60 of 0-75 known: (1 - cos 60) / (1 - cos 75) of their solid angle.
    EXPECT_EQ(row["canopy_covered"], "67.460");
    EXPECT_EQ(row.Names.back(), "canopy_covered");
}

// A bad line fails the photograph it serves, naming the file and the line;
// the folder's other photographs are analysed under their lines.
TEST(MaskBatch, ABadLineFailsOnlyItsPhotograph) {
    TScratchFolder photos;
    WriteAllSky(photos.File("a.bmp"));
    WriteAllSky(photos.File("b.bmp"));
    WriteFile(photos.File("zvl.mask"), "a.bmp\tsector 1 2 x 4\r\nb.bmp\tcircle 300 200 20\r\n");
    std::vector<std::string> args = Args(photos.File("a.bmp"), {});
    args.push_back(photos.File("b.bmp"));
    const test::TToolRun run = RunInProcess(args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind(photos.File("a.bmp") + ": " + photos.File("zvl.mask") +
                                ", line of a.bmp: 'x' in 'sector 1 2 x 4' is not a number",
                            0),
              0u)
        << run.Err;
    const std::vector<std::string> lines = test::Split(run.Out, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("b.bmp\t100.0\t100.0\t100.0\t", 0), 0u) << lines[1];
}

TEST(MaskBatch, OptionsAreCheckedOnTheCommandLine) {
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"a.jpg", "--outside", "sky"},
          {"a.jpg", "--mask-sector", "0", "90", "40", "10"},
          {"a.jpg", "--mask-sector", "0", "90", "x", "10"},
          {"a.jpg", "--mask-sector", "0", "90"},
          {"a.jpg", "--mask-image", ""},
          {"a.jpg", "--output", "zvl.mask"}})
        EXPECT_THROW(ParseBatchOptions(bad), EUsageError) << bad[1];
}

} // namespace
} // namespace zv::batch
