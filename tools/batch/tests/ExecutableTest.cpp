#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include <gtest/gtest.h>

namespace zv::batch::test {
namespace {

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
    TTempDir photos;
    WriteTestJpeg(photos.File("a.jpg"), 1);
    WriteFile(photos.File("b.jpg"), "broken");
    const TToolRun good = RunTool({photos.File("a.jpg"), "--output", photos.File("t.tsv")});
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_EQ(good.Out, "");
    EXPECT_EQ(ReadFile(photos.File("t.tsv")).rfind("file\topenness\tsoc\tuoc\na.jpg\t", 0), 0u);
    // Standard error is no terminal here: error lines only, no progress.
    const TToolRun bad = RunTool({photos.Path(), "--overlay", photos.File("png")});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Err.rfind(photos.File("b.jpg") + ": ", 0), 0u) << bad.Err;
    EXPECT_EQ(bad.Err.find('\r'), std::string::npos);
    EXPECT_EQ(bad.Err.find('\n'), bad.Err.size() - 1);
}

} // namespace
} // namespace zv::batch::test
