// SPDX-License-Identifier: MIT
// The batch tool over the whole broken-input corpus in one run: every input
// gives its clear error or its result, the tool neither crashes nor hangs,
// and it leaves nothing behind but the result files of what it analysed.

#include "tools/batch/tests/BrokenCorpus.h"
#include "platform/EscapeText.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv::batch::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    return test::Split(text, '\n');
}

std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// Whether a line of err, where control characters are escaped, names path
// and holds text.
bool ErrHas(const std::string& err, const std::string& path, const std::string& text) {
    for (const std::string& line : Lines(err))
        if (line.rfind(EscapeControlCharacters(path) + ": ", 0) == 0 &&
            line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(BrokenCorpus, EveryInputGivesItsErrorOrItsResult) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a POSIX named pipe (mkfifo)";
#else
    TScratchFolder corpus;
    std::vector<TBrokenCase> cases = WriteBrokenCorpus(corpus.Path());
    ASSERT_EQ(mkfifo(corpus.File("pipe/pipe.jpg").c_str(), 0600), -1); // no folder yet
    fs::create_directories(corpus.File("pipe"));
    ASSERT_EQ(mkfifo(corpus.File("pipe/pipe.jpg").c_str(), 0600), 0);
    cases.push_back({"pipe/pipe.jpg", TBrokenCase::Error, "not a regular file"});
    const std::set<std::string> before = FilesBelow(corpus.Path());

    TScratchFolder out;
    // The pipe is named too: in a folder it is only skipped, with a warning.
    const TToolRun run = RunTool({"--recursive", corpus.Path(), corpus.File("pipe/pipe.jpg"),
                                  "--zvl", out.File("zvl"), "--overlay", out.File("png"), "--sun",
                                  "35.5", "9", "20", "--jobs", "4"});
    EXPECT_EQ(run.Status, 1) << run.Err; // some failed
    const std::vector<std::string> table = Lines(run.Out);
    std::set<std::string> named;
    for (size_t i = 1; i < table.size(); ++i) {
        named.insert(table[i].substr(0, table[i].find('\t')));
        EXPECT_EQ(std::count(table[i].begin(), table[i].end(), '\t'), 5) << table[i];
    }
    std::set<std::string> results;
    for (const TBrokenCase& c : cases) {
        const std::string path = corpus.File(c.Path);
        const bool hasLine = named.count(EscapeControlCharacters(path)) > 0;
        switch (c.Outcome) {
        case TBrokenCase::Result:
            EXPECT_TRUE(hasLine) << c.Path;
            EXPECT_FALSE(ErrHas(run.Err, path, "")) << c.Path << "\n" << run.Err;
            break;
        case TBrokenCase::Warning:
            EXPECT_TRUE(hasLine) << c.Path;
            EXPECT_TRUE(ErrHas(run.Err, path, "warning: ")) << c.Path << "\n" << run.Err;
            EXPECT_TRUE(ErrHas(run.Err, path, c.Text)) << c.Path << "\n" << run.Err;
            break;
        case TBrokenCase::Error:
            EXPECT_FALSE(hasLine) << c.Path;
            EXPECT_TRUE(ErrHas(run.Err, path, c.Text)) << c.Path << "\n" << run.Err;
            break;
        }
        if (c.Outcome != TBrokenCase::Error) {
            const std::string stem = fs::path(c.Path).stem().string();
            results.insert("zvl/" + stem + ".zvl");
            results.insert("png/" + stem + ".png");
        }
    }
    EXPECT_EQ(table.size(), 1 + results.size() / 2);
    EXPECT_NE(run.Err.find(corpus.File("pipe/pipe.jpg") +
                           ": warning: not a regular file (a pipe or device); skipped"),
              std::string::npos);
    // Exactly the result files of the photographs analysed, and the corpus
    // as it was.
    std::set<std::string> written = FilesBelow(out.Path());
    written.erase("zvl");
    written.erase("png");
    EXPECT_EQ(written, results);
    EXPECT_EQ(FilesBelow(corpus.Path()), before);
#endif
}

TEST(BrokenCorpus, FoldersWithoutPhotographsWarnAndFailTheRun) {
    TScratchFolder corpus;
    WriteBrokenCorpus(corpus.Path());
    const TToolRun run =
        RunTool({corpus.File("empty"), corpus.File("no-photographs"),
                 corpus.File("folder-named-like-a-photograph"), "--output", corpus.File("t.tsv")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(ReadFile(corpus.File("t.tsv")), "file\topenness\tsoc\tuoc\n");
    EXPECT_EQ(Lines(run.Err),
              (std::vector<std::string>{
                  corpus.File("empty") + ": warning: no photograph (.jpg or .bmp) in this folder",
                  corpus.File("no-photographs") +
                      ": warning: no photograph (.jpg or .bmp) in this folder",
                  corpus.File("folder-named-like-a-photograph/dir.jpg") +
                      ": warning: a folder, not a photograph; skipped",
                  corpus.File("folder-named-like-a-photograph") +
                      ": warning: no photograph (.jpg or .bmp) in this folder"}));
}

// Values beyond any photograph are refused at once, from a settings line as
// from the options; a radius of 2^31 - 1 once took longer than any user waits.
TEST(BrokenCorpus, HugeRadiusAndAbsurdNorthAreRefusedNamingTheField) {
    TScratchFolder corpus;
    WriteBrokenCorpus(corpus.Path());
    const std::string photo = corpus.File("ini-radius/ini-radius.jpg");
    const TToolRun line = RunTool({photo});
    EXPECT_EQ(line.Status, 1);
    EXPECT_EQ(line.Err, photo + ": settings line in zvl.ini: radius 2147483647 is beyond any "
                                "photograph: at most 1048576 pixels either way\n");
    const TToolRun option = RunTool({corpus.File("jpeg-good"), "--radius", "2147483647"});
    EXPECT_EQ(option.Status, 2);
    EXPECT_EQ(option.Err.rfind("zenvale2-batch: --radius: radius 2147483647 is beyond", 0), 0u)
        << option.Err;
    const TToolRun north = RunTool({corpus.File("jpeg-good"), "--north", "-1e17"});
    EXPECT_EQ(north.Status, 2);
    EXPECT_EQ(north.Err.rfind("zenvale2-batch: --north: north -1e17 is too large", 0), 0u)
        << north.Err;
}

} // namespace
} // namespace zv::batch::test
