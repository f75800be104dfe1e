// SPDX-License-Identifier: MIT
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include <gtest/gtest.h>

namespace zv::batch::test {
namespace {

// Starts the built tool as a user would and checks what can be seen from outside: exit status,
// both output streams and the files left behind. Each test fills its own scratch folder where it
// needs photographs, runs the tool through RunTool or, where pipes and redirection matter, through
// RunThroughShell, and then reads the returned TToolRun. Status 0 means success, 1 a photograph or
// an output that failed, 2 a command line that was refused. The checks of the form rfind(text, 0)
// == 0 test for a prefix, since a search from position 0 backwards can match nowhere else.
TEST(BatchExecutable, UsageErrorExitsWithTwoAndTheUsageText) {
    const TToolRun run = RunTool({"--sun", "35.5", "2", "30", "photo.jpg"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("zenvale2-batch: --sun: no such day", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("Usage: zenvale2-batch [options] PATH..."), std::string::npos);
}

TEST(BatchExecutable, HelpAndVersionGoToStandardOutput) {
    const TToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("Usage: zenvale2-batch", 0), 0u);
    const TToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("zenvale2-batch ", 0), 0u);
}

TEST(BatchExecutable, ExitStatusSaysWhetherEveryPhotographSucceeded) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1);
    // Has the name of a photograph but no JPEG data, so it is picked up from the folder and then
    // fails on reading.
    WriteFile(photos.File("b.jpg"), "broken");
    const TToolRun good = RunTool({photos.File("a.jpg"), "--output", photos.File("t.tsv")});
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_EQ(good.Out, "");
    EXPECT_EQ(ReadFile(photos.File("t.tsv")).rfind("file\topenness\tsoc\tuoc\na.jpg\t", 0), 0u);
    // Standard error is no terminal here: error lines only, no progress.
    const TToolRun bad = RunTool({photos.Path(), "--overlay", photos.File("png")});
    // One failed photograph is enough for status 1, although a.jpg in the same folder is good.
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Err.rfind(photos.File("b.jpg") + ": ", 0), 0u) << bad.Err;
    EXPECT_EQ(bad.Err.find('\r'), std::string::npos);
    // The first line break is also the last character, so there is exactly one error line. Empty
    // output would pass this check too, as npos equals size() - 1 for size 0; the prefix check
    // above rules that out.
    EXPECT_EQ(bad.Err.find('\n'), bad.Err.size() - 1);
}

TEST(BatchExecutable, AnOutputFileThatCannotBeWrittenGivesTheReasonAndExitOne) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1);
    // /dev/full can be opened but refuses each write, so this covers a failure while writing; the
    // missing folder below covers a failure to open.
    const TToolRun full = RunTool({photos.File("a.jpg"), "--output", "/dev/full"});
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "/dev/full: cannot write: No space left on device\n");
    const TToolRun missing =
        RunTool({photos.File("a.jpg"), "--output", photos.File("no such folder/t.tsv")});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err,
              photos.File("no such folder/t.tsv") + ": cannot write: No such file or directory\n");
}

#ifndef _WIN32
// Through a shell, as users pipe: the list on standard input, and standard
// output a full device. The script finds its one argument in $1 and the
// words that start the tool in the rest.
TToolRun RunThroughShell(const std::string& script, const std::string& arg) {
    // After -c and the script, sh takes the next word as $0, so arg lands in $1. Once a=$1 has
    // saved it and shift has dropped it, "$@" is exactly the command that starts the tool.
    std::vector<std::string> all = {"-c", "a=$1; shift; " + script, "sh", arg};
    for (const std::string& word : zv::test::BuiltProgramCommand(ToolExecutable()))
        all.push_back(word);
    // The C locale keeps the system's error texts in English, which the tests compare word for
    // word, and makes sort order by bytes.
    return zv::test::RunHostProgram("/bin/sh", all, {"LC_ALL=C"});
}

TEST(BatchExecutable, FindPipedIntoFilesFromGivesOneTable) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1, 300, 200);
    // The blank in the name shows that the list is split at line ends or NULs, not at spaces.
    WriteTestJpeg(photos.File("b c.jpg"), 2, 300, 200);
    const TToolRun lines = RunThroughShell(
        "find \"$a\" -name '*.jpg' | sort | \"$@\" --files-from - --format=csv", photos.Path());
    // A pipeline's status is that of its last command, here the tool.
    EXPECT_EQ(lines.Status, 0) << lines.Err;
    const TToolRun nul = RunThroughShell(
        "find \"$a\" -name '*.jpg' -print0 | sort -z | \"$@\" --null --files-from=- --format csv",
        photos.Path());
    EXPECT_EQ(nul.Status, 0) << nul.Err;
    EXPECT_EQ(nul.Out, lines.Out);
    const std::vector<std::string> rows = Split(lines.Out, '\n');
    ASSERT_EQ(rows.size(), 3u) << lines.Out;
    EXPECT_EQ(rows[0], "file,openness,soc,uoc");
    EXPECT_EQ(rows[1].rfind("a.jpg,", 0), 0u);
    EXPECT_EQ(rows[2].rfind("b c.jpg,", 0), 0u);
}

TEST(BatchExecutable, StandardOutputThatCannotBeWrittenGivesTheReason) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1, 300, 200);
    // The shell opens the device, so the tool knows no path for it and the message must say
    // "standard output".
    const TToolRun full = RunThroughShell("\"$@\" \"$a\" >/dev/full", photos.File("a.jpg"));
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "standard output: cannot write: No space left on device\n");
}

// Beside --output the rings still stream: the file holds the table of
// figures as without them, and a standard output that fails takes nothing
// from the file.
TEST(BatchExecutable, RingsOnStandardOutputBesideTheTableFile) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1, 300, 200);
    const TToolRun plain = RunTool({photos.File("a.jpg"), "--canopy"});
    const TToolRun both = RunTool(
        {photos.File("a.jpg"), "--canopy", "--gap-fractions=-", "--output", photos.File("t.tsv")});
    EXPECT_EQ(both.Status, 0) << both.Err;
    EXPECT_EQ(ReadFile(photos.File("t.tsv")), plain.Out);
    const std::vector<std::string> rows = Split(both.Out, '\n');
    // A header and seven rings; the seventh runs from 60 to 70 degrees, as rings of ten degrees
    // starting at 0 would.
    ASSERT_EQ(rows.size(), 8u) << both.Out;
    EXPECT_EQ(rows[0].rfind("file\tring\tfrom\tto\t", 0), 0u) << rows[0];
    EXPECT_EQ(rows[7].rfind("a.jpg\t7\t60.00\t70.00\t", 0), 0u) << rows[7];

    const TToolRun full = RunThroughShell(
        "\"$@\" -q --gap-fractions - --output \"$a.tsv\" \"$a\" >/dev/full", photos.File("a.jpg"));
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "standard output: cannot write: No space left on device\n");
    // The header and the row of a.jpg: the table is complete although the run ended with status 1.
    EXPECT_EQ(Split(ReadFile(photos.File("a.jpg.tsv")), '\n').size(), 2u);
}
#endif

// The table and the options keep '.', the settings file and the result files
// follow the locale, as the window reads and writes them.
TEST(BatchExecutable, CommaLocaleChangesOnlyTheWindowsOwnFiles) {
    TScratchFolder photos;
    WriteTestJpeg(photos.File("a.jpg"), 1);
    WriteFile(photos.File("zvl.ini"),
              "a.jpg\t0,600\t1,000\t1,000\t1,000\t300\t250\t200\t10,000\t50\t0\t180,00\r\n");
    const TToolRun comma = RunTool(
        {photos.File("a.jpg"), "--north", "10.0", "--zvl", photos.File("out")}, "de_DE.UTF-8");
    ASSERT_EQ(comma.Status, 0) << comma.Err;
    // Drops the header, leaving the figures to be searched for a decimal comma.
    const std::string line = comma.Out.substr(comma.Out.find('\n') + 1);
    EXPECT_EQ(line.find(','), std::string::npos) << line;
    EXPECT_NE(line.find('.'), std::string::npos) << line;
    // The 20 characters cover the header line, 9 with its line end, and the first two fields with
    // their tabs, 5 and 6.
    EXPECT_EQ(ReadFile(photos.File("out/a.zvl")).substr(0, 20), "360\tDIR\r\n4,28\t45,00\t");
    // Read in the C locale, the comma line is malformed and the photograph fails.
    const TToolRun point = RunTool({photos.File("a.jpg")});
    EXPECT_EQ(point.Status, 1);
    EXPECT_EQ(point.Err.rfind(photos.File("a.jpg") + ": settings line in zvl.ini: ", 0), 0u)
        << point.Err;
}

} // namespace
} // namespace zv::batch::test
