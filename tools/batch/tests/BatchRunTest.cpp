// SPDX-License-Identifier: MIT
#include "tools/batch/BatchRunner.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "model/uSky.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "sun/uSunInfo.h"
#include "testsupport/FileSizeLimit.h"

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv::batch {
namespace {

using test::FolderContent;
using test::ReadFile;
using test::TScratchFolder;
using test::WriteFile;
using test::WriteTestBmp;
using test::WriteTestJpeg;

using test::RunInProcess;
using TRun = test::TToolRun;

// Runs the whole batch tool inside the test process and checks the table, the error lines, the
// exit status and the files it writes. Each test puts small photographs, and often a zvl.ini, into
// Photos, sends results to Results and calls Run, or RunBatch directly when it needs options set
// by hand. The decimal separator is shared by the process, so it is set to a point before each
// test and put back afterwards. Expected lines are mostly counted with the header included.
class BatchRun : public testing::Test {
protected:
    void SetUp() override { FormatSettings().DecimalSeparator = '.'; }
    void TearDown() override { FormatSettings().DecimalSeparator = SavedSeparator; }

    TRun Run(std::vector<std::string> args) { return RunInProcess(args); }

    // Initialised when the fixture is constructed, before SetUp changes the setting, so it holds
    // the value to put back.
    const char SavedSeparator = FormatSettings().DecimalSeparator;
    // Two folders keep the inputs apart from the results, so that a test can show the photographs'
    // folder unchanged.
    TScratchFolder Photos;
    TScratchFolder Results;
};

// The line end after the last line adds no empty entry, so a header and three photographs count as
// 4.
std::vector<std::string> Lines(const std::string& text) {
    return test::Split(text, '\n');
}

// A line without a TAB comes back whole, since find then gives npos.
std::string FirstField(const std::string& line) {
    return line.substr(0, line.find('\t'));
}

// Upper case sorts before lower case by byte: "B.JPG", then "a.Bmp", then "b.jpg". The extension
// is recognised in any case. The file system has to tell b.jpg from B.JPG for this test to hold.
TEST_F(BatchRun, FolderGivesItsPhotographsInByteOrderWithTheirNames) {
    WriteTestJpeg(Photos.File("b.jpg"), 1);
    WriteTestJpeg(Photos.File("B.JPG"), 2);
    WriteTestBmp(Photos.File("a.Bmp"), 3);
    WriteFile(Photos.File("notes.txt"), "not a photograph");
    // The folder is skipped without a warning in the first run and entered with --recursive in the
    // second.
    std::filesystem::create_directory(Photos.File("sub"));
    WriteTestJpeg(Photos.File("sub/c.jpg"), 4);

    const TRun flat = Run({Photos.Path()});
    EXPECT_EQ(flat.Status, kExitOk) << flat.Err;
    EXPECT_EQ(flat.Err, "");
    const std::vector<std::string> lines = Lines(flat.Out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "file\topenness\tsoc\tuoc");
    EXPECT_EQ(FirstField(lines[1]), "B.JPG");
    EXPECT_EQ(FirstField(lines[2]), "a.Bmp");
    EXPECT_EQ(FirstField(lines[3]), "b.jpg");

    // Photographs from two folders are named by their paths as given.
    const std::vector<std::string> deep = Lines(Run({"--recursive", Photos.Path()}).Out);
    // The header, the three photographs and the one in sub.
    ASSERT_EQ(deep.size(), 5u);
    EXPECT_EQ(FirstField(deep[3]), Photos.File("b.jpg"));
    EXPECT_EQ(FirstField(deep[4]), Photos.File("sub/c.jpg"));
}

// Four of the six paths fail, each for another reason: broken content, no file, no photograph's
// name, and a settings line with "north" where a number belongs. The error lines follow the order
// of the command line.
TEST_F(BatchRun, BadPhotographsFailAloneAndTheOthersGoOn) {
    WriteTestJpeg(Photos.File("good1.jpg"), 1);
    WriteFile(Photos.File("broken.jpg"), "this is no JPEG");
    WriteTestJpeg(Photos.File("good2.jpg"), 2);
    WriteFile(Photos.File("list.txt"), "x");
    WriteFile(Photos.File("zvl.ini"), "good1.jpg\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\r\n"
                                      "good2.jpg\t0.5\t1\t1\t1\t300\t300\t200\tnorth\t50\r\n");
    const TRun run =
        Run({Photos.File("good1.jpg"), Photos.File("broken.jpg"), Photos.File("missing.jpg"),
             Photos.File("list.txt"), Photos.File("good2.jpg"), Photos.File("good1.jpg")});
    EXPECT_EQ(run.Status, kExitFailed);
    const std::vector<std::string> out = Lines(run.Out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(FirstField(out[1]), "good1.jpg");
    // The photograph given twice is analysed twice and gives the same line.
    EXPECT_EQ(out[2], out[1]);
    const std::vector<std::string> err = Lines(run.Err);
    ASSERT_EQ(err.size(), 4u) << run.Err;
    // rfind with position 0 tests that the line begins with the path; the rest of the message is
    // left open.
    EXPECT_EQ(err[0].rfind(Photos.File("broken.jpg") + ": ", 0), 0u) << err[0];
    EXPECT_EQ(err[1].rfind(Photos.File("missing.jpg") + ": ", 0), 0u) << err[1];
    EXPECT_EQ(err[2].rfind(Photos.File("list.txt") + ": ", 0), 0u) << err[2];
    EXPECT_EQ(err[3].rfind(Photos.File("good2.jpg") + ": settings line in zvl.ini: ", 0), 0u)
        << err[3];
}

// The work may finish in another order with four workers, but table, messages and files must not
// show it.
TEST_F(BatchRun, OneJobAndFourJobsGiveTheSameOutputAndFiles) {
    std::string ini;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        WriteTestJpeg(Photos.File(name), i, 800 + 40 * i, 700);
        // Photographs 0, 3, 6 and 9 get no settings line, so each causes a warning and the order
        // of the warnings is compared as well.
        if (i % 3 != 0)
            ini += name + "\t0." + std::to_string(3 + i % 5) + "00\t1.000\t0.8\t1.000\t" +
                   std::to_string(200 + 5 * i) + "\t180\t" + std::to_string(150 + i) + "\t" +
                   std::to_string(10 * i) + ".000\t" + std::to_string(50 + 5 * (i % 3)) + "\t" +
                   std::to_string(i % 3) + "\t" + std::to_string(160 + 2 * i) + ".00\r\n";
    }
    WriteFile(Photos.File("zvl.ini"), ini);
    const std::vector<std::string> common = {
        Photos.Path(), "--sun", "35.5", "9", "20", "--sun", "60", "6", "21", "--decimals", "3"};
    std::vector<std::string> one = common, four = common;
    // Both options point to one folder for each run, so the two kinds of file lie side by side.
    for (const char* folder : {"--zvl", "--sun-file"}) {
        one.insert(one.end(), {folder, Results.File("one")});
        four.insert(four.end(), {folder, Results.File("four")});
    }
    one.insert(one.end(), {"--jobs", "1"});
    four.insert(four.end(), {"--jobs", "4"});
    const TRun a = Run(one);
    const TRun b = Run(four);
    EXPECT_EQ(a.Status, kExitOk) << a.Err;
    EXPECT_EQ(Lines(a.Out).size(), 11u);
    EXPECT_EQ(Lines(a.Out)[0], "file\topenness\tsoc\tuoc\tdaylength_35.5_9_20\tpenetration_35.5_9_"
                               "20\tdaylength_60_6_21\tpenetration_60_6_21");
    EXPECT_EQ(a.Out, b.Out);
    EXPECT_EQ(a.Err, b.Err);
    const auto filesOne = FolderContent(Results.File("one"));
    const auto filesFour = FolderContent(Results.File("four"));
    // Ten photographs with a .zvl and a .sun file each.
    ASSERT_EQ(filesOne.size(), 20u);
    ASSERT_EQ(filesFour.size(), 20u);
    // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its whole
    // content.
    for (size_t i = 0; i < filesOne.size(); ++i)
        EXPECT_TRUE(filesOne[i].second == filesFour[i].second) << filesOne[i].first;
}

// A worker keeps its sky model from one photograph to the next: nothing of
// one photograph (a lens type that the next line leaves unknown, a size, a
// failure, the counts of a web reaching past the image as e.jpg's and
// f.jpg's do) may reach the next. Each line must be the one that the
// photograph gives alone, also when a budget of one byte lets only one
// photograph be held at a time.
TEST_F(BatchRun, EachPhotographGivesTheLineItGivesAlone) {
    // b.jpg right after a.jpg: its lens type 7 is ignored, so it keeps the
    // lens type of a new sky model, not a.jpg's 2.
    WriteTestJpeg(Photos.File("a.jpg"), 1, 900, 700);
    WriteTestJpeg(Photos.File("b.jpg"), 3, 700, 900);
    WriteFile(Photos.File("c.jpg"), "not a picture");
    WriteTestBmp(Photos.File("d.bmp"), 2, 500, 400);
    WriteTestJpeg(Photos.File("e.jpg"), 4, 900, 700);
    WriteTestJpeg(Photos.File("f.jpg"), 5, 600, 500);
    WriteFile(Photos.File("zvl.ini"),
              "a.jpg\t0.400\t1.000\t1.000\t1.000\t400\t300\t250\t30.000\t100\t2\t170.00\r\n"
              "b.jpg\t0.600\t0.5\t1.000\t1.000\t200\t250\t180\t90.000\t55\t7\t150.00\r\n"
              "c.jpg\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\r\n"
              "d.bmp\t0.500\t1.000\t1.000\t1.000\t100\t100\t80\t0.000\t60\r\n"
              "e.jpg\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\r\n"
              "f.jpg\t0.450\t1.000\t1.000\t1.000\t60\t450\t300\t10.000\t100\r\n");
    const std::vector<std::string> common = {"--sun", "35.5", "9", "20", "--decimals", "4"};
    // The expected table is put together from single runs, each without its header line. c.jpg
    // fails and adds nothing.
    std::string alone;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.bmp", "e.jpg", "f.jpg"}) {
        std::vector<std::string> args = common;
        args.push_back(Photos.File(name));
        const TRun run = Run(args);
        alone += run.Out.substr(run.Out.find('\n') + 1);
    }
    for (const int jobs : {1, 3}) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {Photos.Path(), "--jobs", std::to_string(jobs)});
        // Parsed once for each number of jobs; the budget is then set on the options directly, and
        // RunBatch is called without going through Run.
        TBatchOptions options = ParseBatchOptions(args);
        for (const int64_t budget : {int64_t(0), int64_t(1)}) {
            options.MemoryBudget = budget;
            std::ostringstream out, err;
            // The unreadable c.jpg makes each run fail and is its one error line. The other
            // photographs have settings lines and so cause no warning.
            EXPECT_EQ(RunBatch(options, out, err, false), kExitFailed);
            EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), alone)
                << jobs << " jobs, budget " << budget;
            EXPECT_EQ(Lines(err.str()).size(), 1u) << err.str();
        }
    }
}

// A path that cannot be looked at says why, as the system puts it; only a
// path that is not there is "no such file or folder".
TEST_F(BatchRun, APathThatCannotBeLookedAtGivesTheSystemsReason) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    WriteTestJpeg(Photos.File("a.jpg"), 3, 120, 100);
    // A link to itself cannot be resolved, which the system reports as ELOOP.
    std::filesystem::create_symlink("loop.jpg", Photos.File("loop.jpg"));
    // Taken from the same function as the tool's message, so the test does not depend on the
    // system's wording.
    const std::string loopReason = SystemReason(ELOOP);
    // The loop is met twice: given as a path it is an error, and found while listing the folder it
    // is a warning and skipped. a.jpg is still analysed, which makes two lines of output.
    const TRun run = Run({Photos.File("loop.jpg"), Photos.File("gone.jpg"), Photos.Path()});
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(Lines(run.Out).size(), 2u) << run.Out;
    EXPECT_NE(run.Err.find(Photos.File("loop.jpg") + ": " + loopReason + "\n"), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(Photos.File("gone.jpg") + ": no such file or folder\n"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(Photos.File("loop.jpg") + ": warning: " + loopReason + "; skipped\n"),
              std::string::npos)
        << run.Err;
#endif
}

// A file is counted before it is read: one larger than a photograph may
// need in the run is refused with a sentence, without reading it, and the
// others go on.
TEST_F(BatchRun, AFileBeyondTheRunsMemoryIsRefusedBeforeItIsRead) {
    WriteTestJpeg(Photos.File("a.jpg"), 3, 120, 100);
    WriteTestJpeg(Photos.File("b.jpg"), 4, 120, 100);
    // Grown to 6 MiB behind the picture's own data, so its size is the reason for the refusal and
    // not its content.
    std::filesystem::resize_file(Photos.File("b.jpg"), 6 << 20); // a valid picture, then zeros
    TBatchOptions options = ParseBatchOptions({Photos.Path(), "--jobs", "2"});
    // 4 MiB is less than b.jpg needs and leaves room for the small a.jpg.
    options.MemoryRoom = 4 << 20;
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(options, out, err, false), kExitFailed);
    EXPECT_EQ(Lines(out.str()).size(), 2u) << out.str();
    EXPECT_EQ(err.str(), Photos.File("b.jpg") +
                             ": it needs 6 MiB of memory, more than the 4 MiB this run can have\n");
}

// The files come from the sky model's own writers, with the settings stored
// for the photograph, and the photographs' folder is left as it was.
TEST_F(BatchRun, ResultFilesAreTheSkyModelsAndThePhotographFolderStaysUntouched) {
    WriteTestJpeg(Photos.File("site.jpg"), 7);
    WriteFile(Photos.File("zvl.ini"),
              "site.jpg\t0.600\t1.000\t1.000\t1.000\t310\t290\t190\t30.000\t50\t1\t170.00\r\n");
    // Names and contents before the run, compared afterwards to show that nothing was added or
    // changed.
    const auto before = FolderContent(Photos.Path());
    const TRun run =
        Run({Photos.File("site.jpg"), "--sun", "35.5", "9", "20", "--zvl", Results.Path(),
             "--sun-file", Results.Path(), "--overlay", Results.Path()});
    ASSERT_EQ(run.Status, kExitOk) << run.Err;
    EXPECT_EQ(FolderContent(Photos.Path()), before);

    // The expected files and figures are worked out here with a sky model of its own, given by
    // hand the values of the settings line above.
    TSky sky;
    sky.LoadPhotograph(Photos.File("site.jpg"));
    TBW_Info bw;
    bw.SetValues(0.6, 1, 1, 1);
    sky.ApplyBWInfo(bw);
    sky.SetGridLoc({310, 290, 190, 30.0});
    sky.SetLensType(1);
    // Half of the 170.00 that ends the settings line.
    sky.SetEdgeZenith(85);
    TOpennessResult result;
    sky.Evaluate(result);
    auto info = std::make_unique<TSunInfo>();
    info->Latitude = 35.5;
    info->Month = 9;
    info->Day = 20;
    // Taken before the pointer is moved. The move hands over ownership and leaves the object where
    // it is, so the reference stays usable while the sky keeps the track.
    TSunInfo& day = *info;
    sky.AddSunTrack(std::move(info));
    // Fills in the day's minutes, which the .sun file and the last two cells of the expected line
    // need.
    sky.ComputeSunPenetration(day);
    sky.SaveCellOpenness(Results.File("expected.zvl"));
    sky.SaveSunPenetration(Results.File("expected.sun"));
    EXPECT_TRUE(ReadFile(Results.File("site.zvl")) == ReadFile(Results.File("expected.zvl")));
    EXPECT_TRUE(ReadFile(Results.File("site.sun")) == ReadFile(Results.File("expected.sun")));
    // The model gives fractions and the table percentages with one decimal, the default. SOC
    // stands before UOC, as in the header.
    EXPECT_EQ(Lines(run.Out)[1], "site.jpg\t" + FormatFixed(result.MeanOpenness * 100, 1, '.') +
                                     "\t" + FormatFixed(result.SiteFactorSOC * 100, 1, '.') + "\t" +
                                     FormatFixed(result.SiteFactorUOC * 100, 1, '.') + "\t" +
                                     std::to_string(day.DayLength) + "\t" +
                                     std::to_string(day.Penetration));

    // Read back as a picture, since the overlay is checked by size and colour and not byte by
    // byte.
    const QImage overlay(QString::fromStdString(Results.File("site.png")));
    ASSERT_FALSE(overlay.isNull());
    EXPECT_EQ(overlay.width(), 600);
    EXPECT_EQ(overlay.height(), 500);
    int yellow = 0;
    // Each comparison adds 1 for a pixel of pure yellow.
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            yellow += overlay.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 100); // the track, one pixel per minute
}

// The run goes on after the failed file: a.jpg keeps its line, and b.jpg has an error line in
// place of a result.
TEST_F(BatchRun, AResultFileThatCannotBeWrittenFailsItsPhotograph) {
    WriteTestJpeg(Photos.File("a.jpg"), 1);
    WriteTestJpeg(Photos.File("b.jpg"), 2);
    // A folder where b's file should go makes that one file unwritable.
    std::filesystem::create_directories(Results.File("b.zvl"));
    const TRun run = Run({Photos.Path(), "--zvl", Results.Path()});
    EXPECT_EQ(run.Status, kExitFailed);
    // The header and a.jpg.
    EXPECT_EQ(Lines(run.Out).size(), 2u);
    EXPECT_EQ(run.Err, Photos.File("b.jpg") + ": cannot write " + Results.File("b.zvl") +
                           ": Is a directory\n");
}

// The file-size limit refuses the rest of a write, as a disk that fills up does.
TEST_F(BatchRun, AnOverlayWrittenOnlyPartlyFailsItsPhotographAndLeavesNoFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs the POSIX file-size limit (setrlimit)";
#else
    WriteTestJpeg(Photos.File("a.jpg"), 1);
    // The lambda bounds the life of the limit to the run itself, so that what the test does
    // afterwards is not held to 2048 bytes.
    const TRun run = [&] {
        const zv::test::TFileSizeLimit limit(2048);
        return Run({Photos.File("a.jpg"), "--overlay", Results.Path()});
    }();
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(Lines(run.Out).size(), 1u); // the header alone
    EXPECT_EQ(run.Err, Photos.File("a.jpg") + ": cannot write " + Results.File("a.png") +
                           ": File too large\n");
    // The part that could be written must not stay behind as a.png or under another name.
    EXPECT_TRUE(FolderContent(Results.Path()).empty());
#endif
}

TEST_F(BatchRun, ErrorLinesShowControlCharactersEscaped) {
    // The name holds a real line end; the expected text has a backslash and an n in its place.
    WriteFile(Photos.File("two\nlines.jpg"), "broken");
    const TRun run = Run({Photos.File("two\nlines.jpg")});
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(run.Err.rfind(Photos.File("two\\nlines.jpg") + ": ", 0), 0u) << run.Err;
    // The first line end is also the last character, so the message is a single line.
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
}

// Both photographs would write x.png. x.bmp comes first in byte order and keeps the name, and
// x.jpg is refused before it can replace that file.
TEST_F(BatchRun, PhotographsSharingAResultFileNameFailAfterTheFirst) {
    WriteTestJpeg(Photos.File("x.jpg"), 1);
    WriteTestBmp(Photos.File("x.bmp"), 2);
    const TRun run = Run({Photos.Path(), "--overlay", Results.Path()});
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(Lines(run.Out).size(), 2u);
    EXPECT_EQ(run.Err, Photos.File("x.jpg") + ": its result files would replace those of " +
                           Photos.File("x.bmp") + "\n");
}

// Nothing passes unnoticed: a settings file without the photograph's line, a
// folder without photographs and a folder named like one each get a warning
// line; a run that analysed nothing fails.
TEST_F(BatchRun, SilentDefaultsAndEmptyRunsAreSaidOnStandardError) {
    WriteTestJpeg(Photos.File("a.jpg"), 1);
    WriteTestJpeg(Photos.File("b.jpg"), 2);
    // The line is for "A.JPG", which does not count for a.jpg: names in the settings file are
    // matched with their letter case.
    WriteFile(Photos.File("zvl.ini"), "A.JPG\t0.5\t1\t1\t1\t300\t300\t200\t45\t50\r\n");
    std::filesystem::create_directories(Photos.File("c.jpg"));
    const TRun run = Run({Photos.Path()});
    // Warnings alone do not make a run fail, as long as a photograph was analysed.
    EXPECT_EQ(run.Status, kExitOk);
    EXPECT_EQ(Lines(run.Out).size(), 3u);
    // The skipped folder is reported first, ahead of the warnings that belong to single
    // photographs.
    EXPECT_EQ(run.Err, Photos.File("c.jpg") + ": warning: a folder, not a photograph; skipped\n" +
                           Photos.File("a.jpg") +
                           ": warning: zvl.ini has no line for it; analysed with the defaults\n" +
                           Photos.File("b.jpg") +
                           ": warning: zvl.ini has no line for it; analysed with the defaults\n");

    std::filesystem::create_directories(Results.File("empty"));
    std::filesystem::create_directories(Results.File("notes"));
    WriteFile(Results.File("notes/readme.txt"), "no photograph here");
    // Given as a path itself, c.jpg is searched like any other folder in spite of its name.
    const TRun empty = Run({Results.File("empty"), Results.File("notes"), Photos.File("c.jpg")});
    EXPECT_EQ(empty.Status, kExitFailed);
    // The header is written even when no line follows it.
    EXPECT_EQ(Lines(empty.Out).size(), 1u);
    EXPECT_EQ(
        Lines(empty.Err),
        (std::vector<std::string>{
            Results.File("empty") + ": warning: no photograph (.jpg or .bmp) in this folder",
            Results.File("notes") + ": warning: no photograph (.jpg or .bmp) in this folder",
            Photos.File("c.jpg") + ": warning: no photograph (.jpg or .bmp) in this folder"}));
}

// A name with a TAB, a line end or a backslash stays one field of one line.
TEST_F(BatchRun, NamesAreEscapedInTheTable) {
    // The names hold a TAB, a line feed, a carriage return, a backslash and the single byte FC.
    // The hexadecimal escape ends before the n, which is no hexadecimal digit.
    for (const char* name :
         {"tab\there.jpg", "line\nend.jpg", "cr\rhere.jpg", "back\\slash.jpg", "gr\xfcn.jpg"})
        WriteTestJpeg(Photos.File(name), 1, 300, 200);
    const TRun run = Run({Photos.Path()});
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 6u) << run.Out;
    // A backslash is doubled, so an escaped name cannot be mistaken for one that held the escape's
    // letters.
    EXPECT_EQ(FirstField(lines[1]), "back\\\\slash.jpg");
    EXPECT_EQ(FirstField(lines[2]), "cr\\rhere.jpg");
    // Latin-1, not UTF-8: the table stays valid UTF-8.
    EXPECT_EQ(FirstField(lines[3]), "gr\\xFCn.jpg");
    EXPECT_EQ(FirstField(lines[4]), "line\\nend.jpg");
    EXPECT_EQ(FirstField(lines[5]), "tab\\there.jpg");
    // Three TABs make the four columns of the header, whatever the name holds.
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
}

// Quiet leaves the error lines only; an empty list is said too.
TEST_F(BatchRun, QuietDropsTheWarningsButNotTheErrors) {
    WriteTestJpeg(Photos.File("a.jpg"), 1, 300, 200);
    WriteFile(Photos.File("b.jpg"), "broken");
    std::filesystem::create_directories(Results.File("empty"));
    // Both spellings drop the warning about the empty folder and keep the error line of b.jpg.
    for (const char* quiet : {"-q", "--quiet"}) {
        const TRun run = Run({quiet, Photos.Path(), Results.File("empty")});
        EXPECT_EQ(run.Status, kExitFailed);
        EXPECT_EQ(Lines(run.Out).size(), 2u);
        ASSERT_EQ(Lines(run.Err).size(), 1u) << run.Err;
        EXPECT_EQ(run.Err.rfind(Photos.File("b.jpg") + ": ", 0), 0u) << run.Err;
    }
    // An empty list is accepted when the options are parsed, so it is the run that has to report
    // it.
    std::istringstream noPaths("");
    const TBatchOptions options = ParseBatchOptions({"--files-from", "-", "-q"}, noPaths);
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(options, out, err, false), kExitFailed);
    EXPECT_EQ(out.str(), "file\topenness\tsoc\tuoc\n");
    // Kept in spite of -q, because it is the reason the run fails.
    EXPECT_EQ(err.str(), "--files-from: - names no photograph or folder\n");
}

TEST_F(BatchRun, CrlfAndDecimalsShapeTheTable) {
    WriteTestJpeg(Photos.File("a.jpg"), 1);
    const TRun run = Run({Photos.File("a.jpg"), "--crlf", "--decimals", "0"});
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "file\topenness\tsoc\tuoc\r");
    // Lines cut at the line feed still hold their CR, so the 2 stands for the two line feeds, the
    // one after the last line included.
    EXPECT_EQ(run.Out.size(), lines[0].size() + lines[1].size() + 2);
    // The search starts at the first TAB because the name a.jpg has a point of its own.
    EXPECT_EQ(lines[1].find('.', lines[1].find('\t')), std::string::npos);
    EXPECT_EQ(lines[1].back(), '\r');
}

// The stored web (111, 222) with radius 99 lies far from the drawn circle, so the figures can
// match only if the circle was fitted.
TEST_F(BatchRun, FitCircleIgnoresTheStoredWebAndAddsTheCircleItUsed) {
    // Sky inside a circle of radius 420 around (600, 500), black around it;
    // at the stored 50 % that is (300, 250) and 210.
    QImage fisheye(1200, 1000, QImage::Format_RGB888);
    // Pixels up to 420 from the centre get a bright sky colour and the others black, which gives
    // the fit a sharp edge.
    for (int y = 0; y < fisheye.height(); ++y)
        for (int x = 0; x < fisheye.width(); ++x)
            fisheye.setPixel(
                x, y, std::hypot(x - 600, y - 500) <= 420 ? qRgb(190, 210, 250) : qRgb(0, 0, 0));
    ASSERT_TRUE(fisheye.save(QString::fromStdString(Photos.File("a.bmp")), "BMP"));
    WriteTestJpeg(Photos.File("b.jpg"), 5); // canopy up to the frame
    WriteFile(Photos.File("zvl.ini"),
              "a.bmp\t0.500\t1.000\t1.000\t1.000\t111\t222\t99\t10.000\t50\t0\t180.00\r\n");

    const TRun run = Run({Photos.Path(), "--fit-circle"});
    // b.jpg has no circle to fit and fails, while a.bmp still gives its line.
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "file\topenness\tsoc\tuoc\tcenter_x\tcenter_y\tradius");
    // Reading by white space works because the name a.bmp holds none.
    std::istringstream fields(lines[1]);
    std::string name;
    double openness = 0, soc = 0, uoc = 0;
    int x = 0, y = 0, r = 0;
    fields >> name >> openness >> soc >> uoc >> x >> y >> r;
    // True only when the radius was the last thing on the line, so no further column follows it.
    EXPECT_TRUE(fields.eof());
    // One pixel of tolerance, since the edge is found on the photograph reduced to half its size.
    EXPECT_NEAR(x, 300, 1);
    EXPECT_NEAR(y, 250, 1);
    EXPECT_NEAR(r, 210, 1);
    EXPECT_EQ(FirstField(lines[1]), "a.bmp");
    // The photograph without a circle fails with the reason, and nothing else changed.
    EXPECT_EQ(run.Err.rfind(Photos.File("b.jpg") + ": no image circle: ", 0), 0u) << run.Err;
    EXPECT_NE(UsageText().find("--fit-circle"), std::string::npos);
}

} // namespace
} // namespace zv::batch
