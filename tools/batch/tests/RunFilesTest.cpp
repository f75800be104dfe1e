// SPDX-License-Identifier: MIT
// The run's own files: result files never replace a photograph or a
// settings file, however they are linked; settings files that are not
// files, or beyond any campaign's size, are said so.
#include "tools/batch/BatchRunner.h"
#include "tools/batch/tests/TestPhotos.h"
#include "tools/batch/tests/ToolProcess.h"

#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv::batch {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::RunInProcess;
using test::TScratchFolder;
using test::WriteFile;
using test::WriteTestJpeg;
using TRun = test::TToolRun;

class RunFiles : public testing::Test {
protected:
    void SetUp() override {
        FormatSettings().DecimalSeparator = '.';
        WriteTestJpeg(Photos.File("a.jpg"), 1, 400, 300);
        WriteTestJpeg(Photos.File("b.jpg"), 2, 400, 300);
    }
    void TearDown() override { FormatSettings().DecimalSeparator = SavedSeparator; }

    const char SavedSeparator = FormatSettings().DecimalSeparator;
    TScratchFolder Photos;
    TScratchFolder Results;
};

struct TResultKind {
    const char* Option;
    const char* Ext;
};

class ResultFileKinds : public RunFiles, public testing::WithParamInterface<TResultKind> {
protected:
    TRun RunWith(const std::string& folder) {
        // The web on the small photographs, so that no ring lies off them.
        std::vector<std::string> args{Photos.Path(), "--center",        "100", "75", "--radius",
                                      "70",          GetParam().Option, folder};
        if (std::string(GetParam().Option) == "--sun-file")
            args.insert(args.end(), {"--sun", "35", "9", "20"});
        return RunInProcess(args);
    }
    std::string ResultOf(const std::string& stem) const {
        return Results.File(stem + GetParam().Ext);
    }
};

#ifndef _WIN32
// A link in the result folder onto the photograph or onto the settings file
// fails that photograph with a message and leaves both as they were.
TEST_P(ResultFileKinds, ALinkOntoAnInputOrTheSettingsFileIsRefused) {
    const std::string ini = "a.jpg\t0.500\t1.000\t1.000\t1.000\t200\t150\t140\t0.000\t50\r\n"
                            "b.jpg\t0.500\t1.000\t1.000\t1.000\t200\t150\t140\t0.000\t50\r\n";
    WriteFile(Photos.File("zvl.ini"), ini);
    const std::string photo = ReadFile(Photos.File("a.jpg"));
    fs::create_symlink(Photos.File("a.jpg"), ResultOf("a"));
    fs::create_symlink(Photos.File("zvl.ini"), ResultOf("b"));
    const TRun run = RunWith(Results.Path());
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(test::Split(run.Out, '\n').size(), 1u) << run.Out; // the header alone
    EXPECT_EQ(run.Err, Photos.File("a.jpg") + ": its result file " + ResultOf("a") +
                           " is the input " + Photos.File("a.jpg") + "\n" + Photos.File("b.jpg") +
                           ": its result file " + ResultOf("b") + " is the settings file " +
                           Photos.File("zvl.ini") + "\n");
    EXPECT_EQ(ReadFile(Photos.File("a.jpg")), photo);
    EXPECT_EQ(ReadFile(Photos.File("zvl.ini")), ini);
}
#endif

// Every kind of result file fails its photograph in the same words.
TEST_P(ResultFileKinds, AFileThatCannotBeWrittenIsReportedAlike) {
    fs::create_directories(ResultOf("b"));
    const TRun run = RunWith(Results.Path());
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(run.Err,
              Photos.File("b.jpg") + ": cannot write " + ResultOf("b") + ": Is a directory\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResultFileKinds,
                         testing::Values(TResultKind{"--zvl", ".zvl"},
                                         TResultKind{"--sun-file", ".sun"},
                                         TResultKind{"--overlay", ".png"},
                                         TResultKind{"--gap-fractions", ".gf.tsv"}));

#ifndef _WIN32
// As a photograph in its place would be: told once for the folder, and the
// photographs analysed as without a settings file. A loop of links is told
// with the system's reason.
class OddSettingsFiles : public RunFiles, public testing::WithParamInterface<int> {};

TEST_P(OddSettingsFiles, AreSaidOnceAndTheFolderIsAnalysedWithout) {
    const std::string ini = Photos.File("zvl.ini");
    std::string kind = "not a regular file (a pipe or device)";
    if (GetParam() == 0) {
        fs::create_directory(ini);
        kind = "a folder, not a settings file";
    } else if (GetParam() == 1) {
        ASSERT_EQ(mkfifo(ini.c_str(), 0644), 0);
    } else if (GetParam() == 2) {
        fs::create_symlink("/dev/null", ini);
    } else {
        fs::create_symlink(ini, ini);
        kind = "Too many levels of symbolic links";
    }
    const TRun run = RunInProcess({Photos.Path()});
    EXPECT_EQ(run.Status, kExitOk) << run.Err;
    EXPECT_EQ(test::Split(run.Out, '\n').size(), 3u);
    EXPECT_EQ(run.Err,
              ini + ": warning: " + kind + "; its folder's photographs are analysed without it\n");
}

INSTANTIATE_TEST_SUITE_P(FolderPipeDeviceLoop, OddSettingsFiles, testing::Values(0, 1, 2, 3));
#endif

TEST_F(RunFiles, ASettingsFileBeyondAnyCampaignFailsItsPhotographs) {
    WriteFile(Photos.File("zvl.ini"), "a.jpg\t0.5\r\n");
    // Sparse: the size costs no disk.
    fs::resize_file(Photos.File("zvl.ini"), kMaxSettingsFileBytes + 1);
    const TRun run = RunInProcess({Photos.File("a.jpg")});
    EXPECT_EQ(run.Status, kExitFailed);
    EXPECT_EQ(run.Err, Photos.File("a.jpg") + ": Cannot read file \"" + Photos.File("zvl.ini") +
                           "\": larger than 64 MiB, more than any settings file holds\n");
}

} // namespace
} // namespace zv::batch
