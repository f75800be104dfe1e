// SPDX-License-Identifier: MIT
#include "tools/batch/BatchRunner.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "canopy/CanopyAnalysis.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Format.h"
#include "platform/RowFollower.h"
#include "tools/batch/CanopyColumns.h"
#include "web/uGrid.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include <algorithm>

namespace zv::batch {
namespace {

using test::ReadFile;
using test::Split;
using test::TScratchFolder;
using test::WriteFile;
using test::WriteTestJpeg;

using test::RunInProcess;
using TRun = test::TToolRun;

class CanopyBatch : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own photograph
    // and empty results.
    CanopyBatch() { WriteTestJpeg(Photos.File("a.jpg"), 5); }

    // The list is taken by value because the photograph's path is appended to it, after the
    // options.
    TRun Run(std::vector<std::string> args) {
        args.push_back(Photos.File("a.jpg"));
        return RunInProcess(args);
    }
    // The header and the photograph's line, split into fields.
    std::pair<std::vector<std::string>, std::vector<std::string>>
    Table(const std::vector<std::string>& args) {
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, kExitOk) << run.Err;
        const std::vector<std::string> lines = Split(run.Out, '\n');
        EXPECT_EQ(lines.size(), 2u);
        // ASSERT_EQ can't be used in a function that returns a value, so a wrong number of lines
        // is recorded above and an empty pair returned, which keeps lines[1] from being read when
        // it isn't there.
        if (lines.size() != 2)
            return {};
        return {Split(lines[0], '\t'), Split(lines[1], '\t')};
    }

    TScratchFolder Photos;
    TScratchFolder Results;
};

// The batch columns are the core's own figures for the photograph under
// the same settings, as a window dialog would show them, digit for digit.
TEST_F(CanopyBatch, ColumnsAreTheCoresFiguresWithTheAutomaticThreshold) {
    const auto [header, fields] = Table({"--threshold", "otsu", "--canopy", "--reduction", "100",
                                         "--center", "600", "500", "--radius", "450"});
    const std::vector<std::string> names = {"file", "openness", "soc", "uoc",  "threshold",
                                            "le",   "l",        "lx",  "lxg1", "lxg2",
                                            "difn", "mta",      "x"};
    ASSERT_EQ(header, names);

    TSky sky;
    sky.LoadPhotograph(Photos.File("a.jpg"));
    sky.SetReduction(100);
    sky.SetGridLoc({600, 500, 450, 45.0});
    TBW_Info info;
    // The order matters: the threshold is found on the colour image first, then applied with equal
    // weights, and only then is the black and white image ready for the canopy analysis.
    const TAutoThresholdResult chosen = AutoThreshold(
        sky.GridRef(), sky.PhotographRef().ColorImageRef(), info, TThresholdMethod::Otsu);
    info.SetValues(chosen.Threshold(), 1, 1, 1);
    sky.ApplyBWInfo(info);
    const TCanopyResult canopy = AnalyseCanopy(sky.GridRef(), sky.PhotographRef().BWImageRef(),
                                               DefaultRings(), TLensFunction());
    // No number of decimals is given, so each column keeps its own, as the checks on le and difn
    // below show.
    const std::vector<std::string> expected =
        CanopyColumnValues(canopy, chosen.Threshold(), std::nullopt, '.');
    // The first four cells are the file's name and the openness figures, which the canopy analysis
    // does not supply; the comparison starts at the threshold.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 4, fields.end()), expected);
    // The length less the position of the point counts the point too: 1.23 gives 4 - 1 = 3 for two
    // decimals.
    EXPECT_EQ(fields[5].size() - fields[5].find('.'), 3u);   // le: 2 decimals
    EXPECT_EQ(fields[10].size() - fields[10].find('.'), 4u); // difn: 3 decimals

    // The openness uses the threshold found, as if it had been given.
    const auto [header2, typed] = Table({"--threshold", fields[4], "--reduction", "100", "--center",
                                         "600", "500", "--radius", "450"});
    // The threshold is typed in as it was printed, so this also shows that the printed decimals
    // are enough to get the same openness.
    EXPECT_EQ(std::vector<std::string>(typed.begin(), typed.begin() + 4),
              std::vector<std::string>(fields.begin(), fields.begin() + 4));
}

// The work given to run beside the zone count (the batch's openness) runs
// once whether the zones are counted or not, on the second thread or here,
// the canopy's figures do not change with it, and what it throws reaches
// the caller.
TEST_F(CanopyBatch, WorkBesideTheZoneCountRunsOnceAndItsFailureReachesTheCaller) {
    // One sky serves all the calls below, so none of them may leave it in a state that changes the
    // figures of the next.
    TSky sky;
    sky.LoadPhotograph(Photos.File("a.jpg"));
    sky.SetReduction(100);
    sky.SetGridLoc({600, 500, 450, 45.0});
    TWindowSettings settings;
    TCanopyOptions analyses;
    analyses.Method = TThresholdMethod::Otsu;
    analyses.Columns = true;
    // Columns keeps its default here, which gives the cases where the zones are not counted.
    TCanopyOptions thresholdOnly;
    thresholdOnly.Method = TThresholdMethod::Otsu;
    // The reference is taken with no work beside it, before the loops start.
    const std::vector<std::string> alone =
        AnalyseCanopyOfPhotograph(analyses, settings, Photos.File("a.jpg"), sky).Columns;
    TRowFollower follower;
    // A null follower means the work runs on the calling thread. The cast gives both entries of
    // the list the same type, without which the loop would not compile. With the two sets of
    // options this makes four combinations.
    for (TRowFollower* second : {static_cast<TRowFollower*>(nullptr), &follower})
        for (const TCanopyOptions* options : {&analyses, &thresholdOnly}) {
            const std::string what = std::string(second ? "on a second thread" : "here") +
                                     (options == &analyses ? ", zones counted" : "");
            // A plain int is enough only if the call waits for the work before it returns, since
            // the second thread may be the one that adds to it.
            int runs = 0;
            const TCanopyPhotoResult result =
                AnalyseCanopyOfPhotograph(*options, settings, Photos.File("a.jpg"), sky, nullptr,
                                          false, second, [&] { ++runs; });
            EXPECT_EQ(runs, 1) << what;
            // The reference columns belong to the full analysis, so the run for the threshold
            // alone has nothing to compare with them.
            if (options == &analyses) {
                EXPECT_EQ(result.Columns, alone) << what;
            }
            // The same sky and follower go on to the next pass, so a failure must leave both of
            // them usable.
            EXPECT_THROW(AnalyseCanopyOfPhotograph(*options, settings, Photos.File("a.jpg"), sky,
                                                   nullptr, false, second,
                                                   [] { throw std::runtime_error("beside"); }),
                         std::runtime_error)
                << what;
        }
}

TEST_F(CanopyBatch, AutomaticThresholdAloneAddsOnlyItsColumn) {
    // The method is written with capitals here and in small letters in another test; both
    // spellings must be accepted.
    const auto [header, fields] = Table({"--threshold", "IsoData"});
    EXPECT_EQ(header.back(), "threshold");
    EXPECT_EQ(header.size(), 5u);
    EXPECT_EQ(fields.back().size(), 5u); // 0.ddd
}

TEST_F(CanopyBatch, Lai2000AndDecimalsShapeTheColumns) {
    const auto [header, fields] =
        Table({"--canopy", "--lai2000", "--decimals", "4", "--center", "300", "250"});
    // Thirteen columns of the usual table and the two that --lai2000 adds at its end.
    ASSERT_EQ(header.size(), 15u);
    EXPECT_EQ(header[13], "lai2000");
    EXPECT_EQ(header[14], "difn2000");
    // Starts at le, after the threshold at index 4, which is not held to the four decimals. A
    // value such as 0.1234 gives 6 - 1 = 5.
    for (size_t i = 5; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].size() - fields[i].find('.'), 5u) << header[i] << " " << fields[i];
}

TEST_F(CanopyBatch, RingsOffTheImageAreNAWithAWarning) {
    // Beyond 50 degrees the segments facing the top and bottom edges lie
    // off the image.
    const TRun run =
        Run({"--canopy", "--center", "300", "250", "--radius", "450", "--segments", "36"});
    EXPECT_EQ(run.Status, kExitOk) << run.Err;
    EXPECT_NE(run.Err.find("a.jpg: warning: ring 60-70 degrees"), std::string::npos) << run.Err;
    // A centre this far to the left puts the whole circle off the image, yet the run still
    // succeeds and gives a row.
    const TRun none = Run({"--canopy", "--center", "-5000", "250"});
    EXPECT_EQ(none.Status, kExitOk) << none.Err;
    const std::vector<std::string> fields = Split(Split(none.Out, '\n')[1], '\t');
    // The threshold at index 4 is left out of the comparison; the eight cells from le to x have no
    // value.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 5, fields.end()),
              std::vector<std::string>(8, "NA"));
}

TEST_F(CanopyBatch, GapFractionsFileHoldsTheRingTable) {
    const TRun run =
        Run({"--gap-fractions", Results.File("gf"), "--segments", "4", "--rings", "0", "60", "3"});
    ASSERT_EQ(run.Status, kExitOk) << run.Err;
    // The file takes the photograph's name without its extension. The test does not make the gf
    // folder itself before the run.
    const std::vector<std::string> lines = Split(ReadFile(Results.File("gf/a.gf.tsv")), '\n');
    // The header and three rings; 60 degrees in three rings makes each 20 wide, so the last one
    // runs from 40 to 60 with its centre at 50.
    ASSERT_EQ(lines.size(), 4u);
    // Splitting at the line feed alone leaves the carriage return at the end of each line of the
    // file.
    EXPECT_EQ(lines[0], "from\tto\tcentre\tpixels\tsky\tgap_fraction\tsegment_1\tsegment_2\t"
                        "segment_3\tsegment_4\r");
    // Three fields of five characters, each with its TAB, make the 18 compared.
    EXPECT_EQ(lines[3].substr(0, 18), "40.00\t60.00\t50.00\t");
}

// Standard output carries every photograph's ring table in one: each row
// the photograph's name and the ring's number before its line of the
// .gf.tsv file, whatever the rings; a photograph that fails has no row but
// its error line, as in the table of figures.
class StreamedRings : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(StreamedRings, AreEachPhotographsRingTableAfterItsNameAndRing) {
    TScratchFolder photos, results;
    WriteTestJpeg(photos.File("a.jpg"), 5);
    // The comma and the quotes in this name are there for the CSV run below, which has to quote
    // the name and double its quotes.
    WriteTestJpeg(photos.File("b, \"c\".jpg"), 7);
    WriteFile(photos.File("broken.jpg"), "broken");
    // The broken file stands in the middle, so a good photograph must still be handled after the
    // failure.
    const std::vector<std::string> paths = {photos.File("a.jpg"), photos.File("broken.jpg"),
                                            photos.File("b, \"c\".jpg")};
    std::vector<std::string> args = GetParam();
    args.insert(args.end(), paths.begin(), paths.end());
    // Each run gets its own options first, then those of the test case, then the paths, so the
    // paths stay last.
    const auto run = [&](std::vector<std::string> options) {
        options.insert(options.end(), args.begin(), args.end());
        return RunInProcess(options);
    };
    // This run writes the ring tables to files, from which the expected stream is put together
    // below.
    const TRun files = run({"--gap-fractions", results.Path()});
    const TRun tsv = run({"--gap-fractions", "-"});
    // One unreadable photograph is enough for the failed status, though the other two still have
    // their rows.
    EXPECT_EQ(tsv.Status, kExitFailed);
    EXPECT_EQ(tsv.Err, files.Err);
    // Searching backwards from position 0 can only match at the very start, so the error output
    // must begin with the broken file's path.
    EXPECT_EQ(tsv.Err.rfind(photos.File("broken.jpg") + ": ", 0), 0u) << tsv.Err;

    std::string expected;
    // The names follow the order of the command line, and the broken file has no part in the
    // expected text, so any row for it would fail the comparison.
    for (const std::string name : {"a", "b, \"c\""}) {
        const std::vector<std::string> lines =
            Split(ReadFile(results.File(name + ".gf.tsv")), '\n');
        // The header is taken from the first table only. The last character cut off is the
        // carriage return, which the files have and standard output does not.
        if (expected.empty())
            expected = "file\tring\t" + lines[0].substr(0, lines[0].size() - 1) + "\n";
        for (size_t k = 1; k < lines.size(); ++k)
            expected += name + ".jpg\t" + std::to_string(k) + "\t" +
                        lines[k].substr(0, lines[k].size() - 1) + "\n";
    }
    EXPECT_EQ(tsv.Out, expected);

    // As CSV: commas, and the name quoted as in the table of figures.
    std::string csv = expected;
    // TABs are replaced before the name is quoted. The comma inside the name is then protected by
    // the quotes put round it.
    std::replace(csv.begin(), csv.end(), '\t', ',');
    // The plain name has 10 characters. Its quoted form has 14, with two outer quotes and two
    // doubled ones, so the search goes on after the whole replacement.
    for (size_t at = 0; (at = csv.find("b, \"c\".jpg", at)) != std::string::npos; at += 14)
        csv.replace(at, 10, "\"b, \"\"c\"\".jpg\"");
    EXPECT_EQ(run({"--gap-fractions", "-", "--format", "csv"}).Out, csv);
}

// The cases vary the number of rings and segments. The last one also asks for the canopy columns,
// which must not get into the ring table on standard output.
INSTANTIATE_TEST_SUITE_P(Rings, StreamedRings,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--segments", "4", "--rings", "0",
                                                                  "60", "3"},
                                         std::vector<std::string>{"--lai2000", "--canopy"}));

TEST_F(CanopyBatch, AThresholdTheHistogramCannotGiveFailsThePhotograph) {
    // Blue alone at 1/255 puts every pixel in bin 0 or 1: IsoData has no level.
    const TRun run = Run({"--threshold", "isodata", "--weights", "0", "0", "0.004"});
    // The options themselves are valid, so this is the status of a failed photograph and not a
    // usage error.
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_NE(run.Err.find("a.jpg: IsoData threshold"), std::string::npos) << run.Err;
}

TEST(CanopyBatchOptions, ContradictionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--gamma", "2.2"},
        {"--threshold", "otsu", "--gamma",
         "2.2"}, // gamma needs one channel: checked per photograph
        {"--rings", "0", "70", "7"},
        {"--canopy", "--rings", "0", "70", "7", "--lai2000"},
        {"--canopy", "--canopy-lens", "Fisheye-9000"},
        {"--canopy", "--canopy-lens-poly", "rel", "-1"},
        {"--canopy", "--canopy-lens-poly", "deg", "1"},
        {"--canopy", "--canopy-lens", "Nikkor-OP-10", "--rings", "0", "89", "1"},
        {"--canopy", "--canopy-lens", "FC-E8", "--canopy-lens", "FC-E9"},
        {"--canopy", "--segments", "0"},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        std::vector<std::string> args = bad[i];
        args.push_back("photo.jpg");
        // The entry at index 1 is the one that must parse. The test goes by its position, so an
        // entry added before it means changing this number.
        if (i == 1)
            EXPECT_NO_THROW(ParseBatchOptions(args));
        else
            EXPECT_THROW(ParseBatchOptions(args), EUsageError) << i;
    }
    const TBatchOptions poly = ParseBatchOptions(
        {"--canopy", "--canopy-lens-poly", "rad", "0.75276", "-0.073937", "photo.jpg"});
    // The minus sign of the second coefficient must not make it an option, and the list has to end
    // at the first argument that is not a number, which then becomes the path.
    EXPECT_EQ(poly.Canopy.Lens.GetCoefficients(), (std::vector<double>{0.75276, -0.073937}));
    EXPECT_EQ(poly.Paths, std::vector<std::string>{"photo.jpg"});
    // A lens chosen by name puts its coefficients in the same place as a custom one, and its name
    // is found in small letters.
    EXPECT_EQ(ParseBatchOptions({"--canopy", "--canopy-lens", "nikkor-10.5", "p.jpg"})
                  .Canopy.Lens.GetCoefficients()
                  .front(),
              1.13);
}

// Args leaves out the photograph, which the test appends.
struct TUsageCase {
    std::vector<std::string> Args;
    std::string Message; // what the usage error says
};

// GoogleTest finds this function by the type of its argument and shows the options when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const TUsageCase& c, std::ostream* os) {
    for (const std::string& arg : c.Args)
        *os << arg << " ";
}

// Each says what is wrong, naming the option, rather than failing every
// photograph or taking a value for a path.
class CanopyUsageError : public testing::TestWithParam<TUsageCase> {};

TEST_P(CanopyUsageError, NamesTheOptionAndTheProblem) {
    std::vector<std::string> args = GetParam().Args;
    args.push_back("photo.jpg");
    try {
        ParseBatchOptions(args);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test through GoogleTest.
        FAIL() << "accepted";
    } catch (const EUsageError& e) {
        // The whole message is compared, so a change to its wording or to a limit must be repeated
        // in the cases below.
        EXPECT_EQ(std::string(e.what()), GetParam().Message);
    }
}

// The values are picked at the edges: 3601 is one above the limit, 1e-300 is a valid number but
// far below the range, 1e999 overflows a double and so is not finite, and -2.2 and -inf must be
// read as values although they start like options.
INSTANTIATE_TEST_SUITE_P(
    Values, CanopyUsageError,
    testing::ValuesIn(std::vector<TUsageCase>{
        {{"--threshold", "otsu", "--gamma", "2000"}, "--gamma: '2000' is outside 0.1 to 10"},
        {{"--threshold", "otsu", "--gamma", "1e-300"}, "--gamma: '1e-300' is outside 0.1 to 10"},
        {{"--threshold", "otsu", "--gamma", "0"}, "--gamma: '0' is outside 0.1 to 10"},
        {{"--threshold", "otsu", "--gamma", "-2.2"}, "--gamma: '-2.2' is outside 0.1 to 10"},
        {{"--canopy", "--segments", "0"}, "--segments: '0' is not within 1..3600"},
        {{"--canopy", "--lai2000", "--segments", "3601"},
         "--segments: '3601' is not within 1..3600"},
        {{"--canopy", "--canopy-lens-poly", "rel", "1", "2", "3", "4", "5", "6"},
         "--canopy-lens-poly: at most five coefficients, and '6' reads as a sixth (write a path "
         "like it as ./6)"},
        {{"--canopy", "--canopy-lens-poly", "rel", "nan"},
         "--canopy-lens-poly: 'nan' is not a finite number"},
        {{"--canopy", "--canopy-lens-poly", "rad", "1", "-inf"},
         "--canopy-lens-poly: '-inf' is not a finite number"},
        {{"--canopy", "--canopy-lens-poly", "rel", "1", "1e999"},
         "--canopy-lens-poly: '1e999' is not a finite number"},
    }));

} // namespace
} // namespace zv::batch
