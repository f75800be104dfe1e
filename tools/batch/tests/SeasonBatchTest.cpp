// SPDX-License-Identifier: MIT
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "model/SkySeason.h"
#include "season/SeasonTable.h"

#include <gtest/gtest.h>
#include <ostream>

namespace zv::batch {
namespace {

using test::ReadFile;
using test::Split;
using test::TScratchFolder;
using test::WriteTestJpeg;
using TRun = test::TToolRun;

// Core sets the same reduction, centre and radius by hand; a change here must be made there too,
// or the tool and the core measure different webs.
const std::vector<std::string> kWeb = {"--reduction", "100",      "--center", "600",
                                       "500",         "--radius", "450"};

class SeasonBatch : public testing::Test {
protected:
    SeasonBatch() { WriteTestJpeg(Photos.File("a.jpg"), 5); }

    TRun Run(std::vector<std::string> args) {
        args.insert(args.end(), kWeb.begin(), kWeb.end());
        args.push_back(Photos.File("a.jpg"));
        return test::RunInProcess(args);
    }
    // The header and the photograph's line, split into fields.
    std::pair<std::vector<std::string>, std::vector<std::string>>
    Table(const std::vector<std::string>& args) {
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, kExitOk) << run.Err;
        const std::vector<std::string> lines = Split(run.Out, '\n');
        // gtest's ASSERT macros need a void function, so a bad run is recorded and two empty lists
        // go back; the callers' ASSERT on the size then stops them before they index.
        if (lines.size() != 2) {
            ADD_FAILURE() << run.Out;
            return {};
        }
        return {Split(lines[0], '\t'), Split(lines[1], '\t')};
    }
    // The core's figures for the photograph under the same web.
    TSeasonResult Core(const TSeasonSettings& settings) {
        // ComputeSeasonLight takes the openness that Evaluate fills and the sun that Prepare sets
        // up, so both come first. Evaluate in turn needs the photograph, the reduction and the
        // web. The web's 45.0 is north, which kWeb leaves to the tool's default.
        TSky sky;
        sky.LoadPhotograph(Photos.File("a.jpg"));
        sky.SetReduction(100);
        sky.SetGridLoc({600, 500, 450, 45.0});
        TOpennessResult openness;
        sky.Evaluate(openness);
        TSeasonSun sun;
        sun.Prepare(settings);
        TSeasonResult result;
        ComputeSeasonLight(sky, sun, settings, openness, result);
        return result;
    }

    TScratchFolder Photos;
    TScratchFolder Results;
};

TEST_F(SeasonBatch, ColumnsAndDayFileAreTheCoresFigures) {
    const auto [header, fields] =
        Table({"--season", "45", "05-01", "10-31", "--kt", "0.6", "--beam-fraction", "spitters",
               "--sky", "soc", "--season-file", Results.File("days")});
    // The plain table's 4 columns (file, openness, soc, uoc) and the season's 12.
    ASSERT_EQ(header.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(header.begin() + 4, header.end()),
              SeasonColumnNames("season_"));

    // Start and End keep their defaults, so these have to be the 1 May and 31 October given to the
    // tool above.
    TSeasonSettings s;
    s.Latitude = 45.0;
    s.Kt = 0.6;
    s.BeamFromKt = true;
    s.Sky = TSeasonSky::SOC;
    const TSeasonResult core = Core(s);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 4, fields.end()),
              SeasonColumnValues(core.Period, std::nullopt, '.'));
    // The difference counts the point too: 12.34 has size 5 and its point at 2, so 3 means two
    // decimals.
    EXPECT_EQ(fields[4].size() - fields[4].find('.'), 3u);   // 2 decimals
    EXPECT_EQ(fields[11].size() - fields[11].find('.'), 2u); // 1 decimal

    const std::string days = ReadFile(Results.File("days/a.season.tsv"));
    EXPECT_EQ(days.find('\r'), std::string::npos);
    const std::vector<std::string> lines = Split(days, '\n');
    // The header and 184 days: 31 + 30 + 31 + 31 + 30 + 31 from May to October, both ends
    // included.
    ASSERT_EQ(lines.size(), 185u);
    const std::vector<std::string> expected = SeasonDayLines(core, std::nullopt);
    EXPECT_EQ(lines, expected);
    // 1 May is day 31 + 28 + 31 + 30 + 1 = 121 of a year without 29 February.
    EXPECT_EQ(lines[1].substr(0, 8), "5\t1\t121\t");
}

TEST_F(SeasonBatch, DecimalsGovernAndPolarNightIsNA) {
    const auto [header, fields] =
        Table({"--season", "80", "11-15", "01-20", "--decimals", "3", "--units", "mj"});
    ASSERT_EQ(fields.size(), 16u);
    const std::vector<std::string> tail(fields.begin() + 4, fields.end());
    // Two figures have no value without sun and come as NA, not as zero; the last two are whole
    // numbers, which --decimals leaves alone. tail[8] is compared with itself here, so only the
    // next check tests it.
    EXPECT_EQ(tail, (std::vector<std::string>{"0.000", "0.000", "0.000", "0.000", "0.000", "0.000",
                                              "0.000", "NA", tail[8], "NA", "0", "0"}));
    EXPECT_EQ(tail[8], fields[3]); // % Trans Dif: the uoc column's figure
}

struct TUsageCase {
    std::vector<std::string> Args;
    const char* Named; // the option the message names
};

// gtest finds this through the argument's namespace, so it must stay beside TUsageCase.
void PrintTo(const TUsageCase& c, std::ostream* os) {
    for (const std::string& arg : c.Args)
        *os << arg << " ";
}

class SeasonUsage : public testing::TestWithParam<TUsageCase> {};

TEST_P(SeasonUsage, BadValuesNameTheirOptionBeforeAnyPhotograph) {
    std::vector<std::string> args = GetParam().Args;
    args.push_back("/nonexistent/photo.jpg");
    try {
        ParseBatchOptions(args);
        ADD_FAILURE() << "accepted";
    } catch (const EUsageError& e) {
        // rfind from position 0 can match only at the start: the message must begin with the
        // option, not merely mention it.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().Named, 0), 0u) << e.what();
    }
}

TEST(SeasonUsageRun, ExitsTwoNamingTheOption) {
    const TRun run = test::RunTool({"--season", "45", "05-01", "10-31", "--kt", "1.5", "x.jpg"});
    EXPECT_EQ(run.Status, kExitUsage);
    EXPECT_NE(run.Err.find("--kt"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
}

const std::vector<std::string> kSeason = {"--season", "45", "05-01", "10-31"};

// A valid season in front leaves the option under test as the only fault.
std::vector<std::string> WithSeason(std::vector<std::string> more) {
    more.insert(more.begin(), kSeason.begin(), kSeason.end());
    return more;
}

// Where --season has only two values, the path that the test appends lands in the end date's
// place, and the message must still name --season. The last two cases have good values and fail
// for want of a --season.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonUsage,
    testing::Values(TUsageCase{{"--season", "45", "02-29", "10-31"}, "--season"},
                    TUsageCase{{"--season", "45", "05-01", "13-01"}, "--season"},
                    TUsageCase{{"--season", "45", "5/1", "10-31"}, "--season"},
                    TUsageCase{{"--season", "89.95", "05-01", "10-31"}, "--season"},
                    TUsageCase{{"--season", "nan", "05-01", "10-31"}, "--season"},
                    TUsageCase{{"--season", "45", "05-01"}, "--season"},
                    TUsageCase{WithSeason({"--kt", "0"}), "--kt"},
                    TUsageCase{WithSeason({"--kt", "1.5"}), "--kt"},
                    TUsageCase{WithSeason({"--beam-fraction", "1.01"}), "--beam-fraction"},
                    TUsageCase{WithSeason({"--spectral-fraction", "inf"}), "--spectral-fraction"},
                    TUsageCase{WithSeason({"--transmissivity", "NaN"}), "--transmissivity"},
                    TUsageCase{WithSeason({"--elevation", "9001"}), "--elevation"},
                    TUsageCase{WithSeason({"--solar-constant", "-1367"}), "--solar-constant"},
                    TUsageCase{WithSeason({"--solar-constant", "x"}), "--solar-constant"},
                    TUsageCase{WithSeason({"--sky", "clear"}), "--sky"},
                    TUsageCase{WithSeason({"--units", "w"}), "--units"},
                    TUsageCase{{"--kt", "0.5"}, "--kt"},
                    TUsageCase{{"--season-file", "days"}, "--season-file"}));

} // namespace
} // namespace zv::batch
