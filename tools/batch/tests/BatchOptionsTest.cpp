// SPDX-License-Identifier: MIT
#include "tools/batch/BatchOptions.h"
#include "sun/uSunInfo.h"
#include "tools/batch/tests/TestPhotos.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

namespace zv::batch {
namespace {

// Checks how a command line becomes a TBatchOptions, without analysing a photograph. Parse and
// ParseWithInput hand the arguments to ParseBatchOptions, the second with a stream in place of
// standard input. Accepted lines are compared field by field, while refused ones run through a
// parameterised suite that expects EUsageError. Tests that need real files or links create them in
// a scratch folder of their own.
TBatchOptions Parse(std::vector<std::string> args) {
    return ParseBatchOptions(args);
}

// Mixes paths, switches and options of one to three values in one line, with negative numbers as
// values, so that an option taking too many or too few arguments shifts the rest and shows.
TEST(BatchOptions, ReadsEveryOptionWithPointDecimals) {
    const TBatchOptions o = Parse(
        {"a.jpg",       "--threshold", "0.55",    "--weights", "1",           "0.5",        ".25",
         "--center",    "320",         "-12",     "--radius",  "180",         "--north",    "-10.5",
         "--reduction", "60",          "--lens",  "2",         "--sun",       "35.5",       "9",
         "20",          "--sun",       "-89.9",   "2",         "28",          "--decimals", "3",
         "--crlf",      "--output",    "out.tsv", "--zvl",     "z",           "--sun-file", "s",
         "--overlay",   "o",           "--jobs",  "4",         "--recursive", "dir"});
    // "dir" follows --recursive and is still a path, because that switch takes no value.
    EXPECT_EQ(o.Paths, (std::vector<std::string>{"a.jpg", "dir"}));
    const std::map<int, std::string> fields = {{kThresholdField, "0.55"}, {kRedField, "1"},
                                               {kGreenField, "0.5"},      {kBlueField, ".25"},
                                               {kCenterXField, "320"},    {kCenterYField, "-12"},
                                               {kRadiusField, "180"},     {kNorthField, "-10.5"},
                                               {kReductionField, "60"},   {kLensField, "2"}};
    // The overrides keep the text as typed, ".25" and not 0.25. Comparing the whole map also shows
    // that no other field was set.
    EXPECT_EQ(o.FieldOverrides, fields);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(o.Suns.size(), 2u);
    EXPECT_EQ(o.Suns[0].Latitude, 35.5);
    EXPECT_EQ(o.Suns[0].Month, 9);
    EXPECT_EQ(o.Suns[0].Day, 20);
    EXPECT_EQ(o.Suns[1].Latitude, -89.9);
    EXPECT_EQ(o.Decimals, 3);
    EXPECT_TRUE(o.Crlf);
    EXPECT_TRUE(o.Recursive);
    EXPECT_EQ(o.OutputFile, "out.tsv");
    EXPECT_EQ(o.ZvlDir, "z");
    EXPECT_EQ(o.SunFileDir, "s");
    EXPECT_EQ(o.OverlayDir, "o");
    EXPECT_EQ(o.Jobs, 4);
}

// After "--" even "--threshold" is a path, so its missing value is no error here.
TEST(BatchOptions, DefaultsAndDoubleDashEndsOptions) {
    const TBatchOptions o = Parse({"--", "--threshold"});
    EXPECT_EQ(o.Paths, (std::vector<std::string>{"--threshold"}));
    EXPECT_TRUE(o.FieldOverrides.empty());
    EXPECT_EQ(o.Decimals, 1);
    // Zero can only be the default, as "--jobs 0" is refused among the usage errors below.
    EXPECT_EQ(o.Jobs, 0);
    EXPECT_FALSE(o.Crlf);
}

TEST(BatchOptions, CameraOptionsDefaultToLinearBlueWithoutExif) {
    const TBatchOptions plain = Parse({"a.nef"});
    EXPECT_EQ(plain.Camera.Raw, TRawReading::LinearBlue);
    EXPECT_FALSE(plain.Camera.Exif);
    const TBatchOptions developed = Parse({"--raw", "developed", "--exif", "a.nef"});
    EXPECT_EQ(developed.Camera.Raw, TRawReading::Developed);
    EXPECT_TRUE(developed.Camera.Exif);
    // When an option is repeated, the last one counts.
    EXPECT_EQ(Parse({"--raw", "developed", "--raw", "linear-blue", "a.nef"}).Camera.Raw,
              TRawReading::LinearBlue);
}

// A line without a path is a usage error otherwise, as the "no path" case below shows.
TEST(BatchOptions, HelpAndVersionNeedNoPath) {
    EXPECT_TRUE(Parse({"--help"}).Help);
    EXPECT_TRUE(Parse({"-h"}).Help);
    EXPECT_TRUE(Parse({"--version"}).Version);
}

// --name=value is --name value: for the first value of an option of several,
// for a value that begins with '-' or holds '=', and for the canopy options.
TEST(BatchOptions, ValueMayBeJoinedWithAnEqualsSign) {
    // Only the first of the three weights is joined; "0.5" and ".25" follow as arguments of their
    // own. In "--output=a=b.tsv" the first equals sign splits and the second belongs to the file
    // name.
    const TBatchOptions o = Parse({"--threshold=0.55", "--weights=1", "0.5", ".25", "--north=-10.5",
                                   "--jobs=3", "--output=a=b.tsv", "--format=csv", "-q", "--canopy",
                                   "--canopy-lens=FC-E8", "--segments=4", "a.jpg"});
    EXPECT_EQ(o.Paths, (std::vector<std::string>{"a.jpg"}));
    const std::map<int, std::string> fields = {{kThresholdField, "0.55"},
                                               {kRedField, "1"},
                                               {kGreenField, "0.5"},
                                               {kBlueField, ".25"},
                                               {kNorthField, "-10.5"}};
    EXPECT_EQ(o.FieldOverrides, fields);
    EXPECT_EQ(o.Jobs, 3);
    EXPECT_EQ(o.OutputFile, "a=b.tsv");
    EXPECT_EQ(o.Format, TTableFormat::Csv);
    EXPECT_TRUE(o.Quiet);
    EXPECT_TRUE(o.Canopy.LensGiven);
    EXPECT_EQ(o.Canopy.Segments, 4);
    // Without --format the table is TAB-separated, and the long spelling of -q sets the same flag.
    EXPECT_EQ(Parse({"--quiet", "a.jpg"}).Format, TTableFormat::Tsv);
    EXPECT_TRUE(Parse({"--quiet", "a.jpg"}).Quiet);
}

// The stream is what a list named "-" is read from, so these tests need no real standard input.
TBatchOptions ParseWithInput(std::vector<std::string> args, const std::string& input) {
    std::istringstream in(input);
    return ParseBatchOptions(args, in);
}

// The list's paths go where --files-from stands, bytes as they are (a
// leading '-', spaces, a CR); empty entries name nothing.
TEST(BatchOptions, FilesFromReadsOnePathALineOrNulSeparated) {
    using namespace std::string_literals;
    // The list's three paths land between first.jpg and last.jpg. The blank line is dropped, while
    // the leading space and the CR of the last entry stay part of its name.
    EXPECT_EQ(
        ParseWithInput({"first.jpg", "--files-from", "-", "last.jpg"},
                       "x/a.jpg\n-b.jpg\n\n c d.jpg\r\n")
            .Paths,
        (std::vector<std::string>{"first.jpg", "x/a.jpg", "-b.jpg", " c d.jpg\r", "last.jpg"}));
    // The s suffix keeps the NUL bytes; a plain literal would end at the first one. With --null a
    // line end belongs to the path, and the second of the two closing NULs makes an empty entry,
    // which is dropped.
    EXPECT_EQ(ParseWithInput({"--null", "--files-from=-"}, "a\nb.jpg\0c.jpg\0\0"s).Paths,
              (std::vector<std::string>{"a\nb.jpg", "c.jpg"}));
    // An empty list is no usage error: the run finds nothing and says so.
    EXPECT_TRUE(ParseWithInput({"--files-from", "-"}, "").Paths.empty());

    // The same list from a real file, read through Parse without a stream.
    test::TScratchFolder dir;
    test::WriteFile(dir.File("list.txt"), "p.jpg\nq.jpg\n");
    EXPECT_EQ(Parse({"--files-from", dir.File("list.txt")}).Paths,
              (std::vector<std::string>{"p.jpg", "q.jpg"}));
}

// One refused command line, with a few words on what is wrong with it.
struct TUsageCase {
    const char* Why;
    std::vector<std::string> Args;
};

// GoogleTest finds this overload by the argument's type and prints the words in a failure instead
// of the bytes of the struct.
void PrintTo(const TUsageCase& c, std::ostream* os) {
    *os << c.Why;
}

class BatchUsageError : public testing::TestWithParam<TUsageCase> {};

// Checks the type of the exception alone; the wording of two of the messages is compared in
// WebLimitsNameTheOptionAndTheField.
TEST_P(BatchUsageError, IsRejected) {
    EXPECT_THROW(Parse(GetParam().Args), EUsageError);
}

// Several cases stand one step past a limit: radius 1048577 is refused where 1048576 is accepted
// below, and February 29 where the 28th is valid. "a.JPG" is refused as output for a.jpg, so
// letter case does not tell the two apart, and plot/zvl.ini is refused by its name. The very large
// numbers guard the conversion and the turning of the web.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchUsageError,
    testing::Values(TUsageCase{"no path", {}}, TUsageCase{"unknown option", {"--bogus", "a.jpg"}},
                    TUsageCase{"missing value", {"a.jpg", "--threshold"}},
                    TUsageCase{"comma decimal", {"a.jpg", "--threshold", "0,5"}},
                    TUsageCase{"two of three weights", {"a.jpg", "--weights", "1", "1"}},
                    TUsageCase{"fractional radius", {"a.jpg", "--radius", "2.5"}},
                    TUsageCase{"lens 3", {"a.jpg", "--lens", "3"}},
                    TUsageCase{"jobs 0", {"a.jpg", "--jobs", "0"}},
                    TUsageCase{"negative decimals", {"a.jpg", "--decimals", "-1"}},
                    TUsageCase{"latitude 90", {"a.jpg", "--sun", "90", "6", "21"}},
                    TUsageCase{"february 29", {"a.jpg", "--sun", "35.5", "2", "29"}},
                    TUsageCase{"april 31", {"a.jpg", "--sun", "35.5", "4", "31"}},
                    TUsageCase{"month 13", {"a.jpg", "--sun", "35.5", "13", "1"}},
                    TUsageCase{"day 0", {"a.jpg", "--sun", "35.5", "1", "0"}},
                    TUsageCase{"sun file without sun", {"a.jpg", "--sun-file", "s"}},
                    TUsageCase{"empty output name", {"a.jpg", "--output", ""}},
                    TUsageCase{"output over a photograph", {"a.jpg", "--output", "a.JPG"}},
                    TUsageCase{"output over the settings", {"a.jpg", "--output", "plot/zvl.ini"}},
                    TUsageCase{"radius beyond any photograph", {"a.jpg", "--radius", "1048577"}},
                    TUsageCase{"radius 2^31 - 1", {"a.jpg", "--radius", "2147483647"}},
                    TUsageCase{"centre beyond any photograph",
                               {"a.jpg", "--center", "0", "-1048577"}},
                    TUsageCase{"north beyond turning", {"a.jpg", "--north", "1e17"}},
                    TUsageCase{"north -1e10", {"a.jpg", "--north", "-1e10"}},
                    TUsageCase{"raw reading unknown", {"a.jpg", "--raw", "linear"}},
                    TUsageCase{"raw reading in capitals", {"a.jpg", "--raw", "DEVELOPED"}},
                    TUsageCase{"raw reading missing", {"a.jpg", "--raw"}},
                    TUsageCase{"value for a switch", {"a.jpg", "--recursive=yes"}},
                    TUsageCase{"empty joined value", {"a.jpg", "--threshold="}},
                    TUsageCase{"joined value on a short option", {"a.jpg", "-q=1"}},
                    TUsageCase{"unknown format", {"a.jpg", "--format", "xlsx"}},
                    TUsageCase{"null without a list", {"a.jpg", "--null"}},
                    TUsageCase{"two lists", {"--files-from", "a", "--files-from", "b"}},
                    TUsageCase{"list that does not exist",
                               {"--files-from", "/nonexistent/zenvale2/list.txt"}}));

// Catches the exception by hand because the text is compared. FAIL is reached when nothing was
// thrown, and each message begins with the option as typed and then names the field.
TEST(BatchOptions, WebLimitsNameTheOptionAndTheField) {
    try {
        Parse({"a.jpg", "--radius", "2147483647"});
        FAIL();
    } catch (const EUsageError& e) {
        EXPECT_EQ(std::string(e.what()), "--radius: radius 2147483647 is beyond any photograph: "
                                         "at most 1048576 pixels either way");
    }
    try {
        Parse({"a.jpg", "--north", "1e17"});
        FAIL();
    } catch (const EUsageError& e) {
        EXPECT_EQ(std::string(e.what()), "--north: north 1e17 is too large to turn the web by: at "
                                         "most 1e9 degrees either way");
    }
    // The limits themselves are accepted, in both directions: 1048576 and -1048576 pixels, and
    // -1e9 degrees.
    const TBatchOptions edge = Parse(
        {"a.jpg", "--radius", "1048576", "--center", "-1048576", "1048576", "--north", "-1e9"});
    EXPECT_EQ(edge.FieldOverrides.at(kRadiusField), "1048576");
    EXPECT_EQ(edge.FieldOverrides.at(kNorthField), "-1e9");
}

// The table may replace none of the run's own files, whatever name or link
// leads to them.
TEST(BatchOptions, OutputThatResolvesToAFileOfTheRunIsRefused) {
    namespace fs = std::filesystem;
    test::TScratchFolder dir;
    fs::create_directories(dir.File("plot"));
    // The content is no picture, which is enough here because the options are parsed and the
    // photograph is not read.
    test::WriteFile(dir.File("plot/a.jpg"), "a photograph");
    test::WriteFile(dir.File("plot/zvl.ini"), "");
    // Two links lead to files and one to the folder, so a comparison of the path texts alone would
    // miss the clashes below.
    fs::create_symlink(dir.File("plot/a.jpg"), dir.File("link.tsv"));
    fs::create_symlink(dir.File("plot/zvl.ini"), dir.File("ini.tsv"));
    fs::create_symlink(dir.File("plot"), dir.File("same"));
    const std::string plot = dir.File("plot");
    // The first three outputs are links to a file that is already there, in the third case with
    // the photograph itself named through the linked folder. The other four name result files that
    // do not exist yet and are derived from a.jpg: a.png, a.zvl, a.sun and a.gf.tsv. In
    // "same/../o2/./a.zvl" the link leads into plot, so ".." comes back to the scratch folder and
    // the path ends in o2.
    const std::vector<std::vector<std::string>> refused = {
        {plot, "--output", dir.File("link.tsv")},
        {plot, "--output", dir.File("ini.tsv")},
        {dir.File("same/a.jpg"), "--output", dir.File("link.tsv")},
        {plot, "--overlay", dir.File("o2"), "--output", dir.File("o2/a.png")},
        {plot, "--zvl", dir.File("o2"), "--output", dir.File("same/../o2/./a.zvl")},
        {plot, "--sun", "35.5", "9", "20", "--sun-file", plot, "--output", dir.File("same/a.sun")},
        {plot, "--gap-fractions", dir.File("gf"), "--output", dir.File("gf/a.gf.tsv")},
    };
    for (const std::vector<std::string>& args : refused) {
        // The output path comes last in each list, so it tells which case failed.
        EXPECT_THROW(Parse(args), EUsageError) << args.back();
    }
    // Other names in the same folders are fine.
    EXPECT_NO_THROW(Parse({plot, "--zvl", dir.File("o2"), "--output", dir.File("o2/a.tsv")}));
    // Goes through the linked folder to a name that no photograph or result of the run uses.
    EXPECT_NO_THROW(Parse({plot, "--output", dir.File("same/table.tsv")}));
}

// One day and latitude of a sun request, and whether it is to be accepted.
struct TSunCase {
    double Latitude;
    int Month;
    int Day;
    bool Valid;
};

void PrintTo(const TSunCase& c, std::ostream* os) {
    *os << c.Latitude << " " << c.Month << "/" << c.Day;
}

class SunRequestValidity : public testing::TestWithParam<TSunCase> {};

TEST_P(SunRequestValidity, FollowsTheSunPanel) {
    const TSunCase& c = GetParam();
    // The call takes month, day, latitude, while the struct begins with the latitude.
    EXPECT_EQ(IsValidSunDay(c.Month, c.Day, c.Latitude), c.Valid);
}

// The latitude limit is 89.9 inclusive on both sides, so 89.91 fails. The dates cover the last day
// of a short month and the day after it, month 0 and a negative day.
INSTANTIATE_TEST_SUITE_P(Cases, SunRequestValidity,
                         testing::Values(TSunCase{89.9, 6, 21, true}, TSunCase{-89.9, 12, 31, true},
                                         TSunCase{89.91, 6, 21, false}, TSunCase{-90, 6, 21, false},
                                         TSunCase{35.5, 2, 28, true}, TSunCase{35.5, 2, 29, false},
                                         TSunCase{35.5, 11, 30, true},
                                         TSunCase{35.5, 11, 31, false}, TSunCase{0, 0, 1, false},
                                         TSunCase{0, 1, -1, false}));

} // namespace
} // namespace zv::batch
