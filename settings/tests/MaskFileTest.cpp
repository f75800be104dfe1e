// SPDX-License-Identifier: MIT
// The folder's mask file: its lines, the folder's default line, and the save
// it shares with the settings file.
#include "settings/MaskFile.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv {
namespace {

// Exercises the mask file "zvl.mask" through SaveMask() and FindMask(), in a temporary folder that
// each test gets afresh. Some tests save shapes and read them back; others put raw text in place
// with Write() and compare Content() byte for byte, which also pins the line order, the CR LF ends
// and the number format. Two more save from several threads and, outside Windows, from two
// processes, and look for lost lines. The last one blocks the lock file and checks that the old
// content survives.
class MaskFileTest : public ::testing::Test {
protected:
    std::string Dir() const { return TempDir.path().toStdString() + "/"; }
    std::string File() const { return Dir() + "zvl.mask"; }
    std::string Content() const { return test::ReadFile(File()); }
    void Write(const std::string& content) const { test::WriteFile(File(), content); }
    QTemporaryDir TempDir;
};

// One shape of each kind. The fractions .5, .25 and .75 are exact in binary, so shapes read back
// from the text can be compared with ==.
TMaskShapes SomeShapes() {
    TMaskShapes shapes;
    shapes.Sectors.push_back({350, 20.5, 30, 90});
    shapes.Circles.push_back({120.25, 80, 12});
    shapes.Polygons.push_back({{{1, 2}, {30, 2}, {15, 40.75}}});
    return shapes;
}

TEST_F(MaskFileTest, SavedShapesReadBackAndTheFolderLineServesTheOthers) {
    SaveMask(Dir(), "a.jpg", SomeShapes());
    TMaskShapes folder;
    folder.Sectors.push_back({170, 190, 0, 90});
    SaveMask(Dir(), "*", folder);
    SaveMask(Dir(), "none.jpg", {});
    EXPECT_EQ(Content(), "a.jpg\tsector 350 20.5 30 90\tcircle 120.25 80 12\t"
                         "polygon 1 2 30 2 15 40.75\r\n*\tsector 170 190 0 90\r\nnone.jpg\r\n");
    EXPECT_EQ(FindMask(Dir(), "a.jpg"), SomeShapes());
    EXPECT_EQ(FindMask(Dir(), "b.jpg"), folder);
    // A line with the name alone: no mask, whatever the folder's line says.
    EXPECT_EQ(FindMask(Dir(), "none.jpg"), TMaskShapes());
    // A missing folder gives no value and no exception, which callers can tell from the empty
    // shapes of none.jpg.
    EXPECT_FALSE(FindMask(Dir() + "nothing/", "a.jpg").has_value());
}

TEST_F(MaskFileTest, ABadLineFailsOnlyItsPhotographAndIsKeptOnSave) {
    // Two bad lines around a good one: a.jpg's sector has three numbers instead of four, and c.jpg
    // names an unknown shape.
    Write("a.jpg\tsector 1 2 3\r\nb.jpg\tcircle 1 1 4\r\nc.jpg\ttriangle 1 2\r\n");
    try {
        FindMask(Dir(), "a.jpg");
        FAIL() << "a bad line was read";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("line of a.jpg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("sector 1 2 3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FindMask(Dir(), "b.jpg")->Circles.size(), 1u);
    // Saving drops the old line of b.jpg and appends the new one. The lines of a.jpg and c.jpg are
    // carried over as text, so a line that cannot be parsed is not lost when another photograph is
    // saved.
    SaveMask(Dir(), "b.jpg", {});
    EXPECT_EQ(Content(), "a.jpg\tsector 1 2 3\r\nc.jpg\ttriangle 1 2\r\nb.jpg\r\n");
}

TEST_F(MaskFileTest, ConcurrentSaversKeepEveryLine) {
    constexpr int kSavers = 4;
    constexpr int kPhotosEach = 15;
    std::vector<std::thread> savers;
    for (int s = 0; s < kSavers; ++s)
        savers.emplace_back([this, s] {
            for (int i = 0; i < kPhotosEach; ++i)
                SaveMask(Dir(), "s" + std::to_string(s) + "_" + std::to_string(i) + ".jpg",
                         SomeShapes());
        });
    for (std::thread& t : savers)
        t.join();
    for (int s = 0; s < kSavers; ++s)
        for (int i = 0; i < kPhotosEach; ++i)
            EXPECT_EQ(FindMask(Dir(), "s" + std::to_string(s) + "_" + std::to_string(i) + ".jpg"),
                      SomeShapes());
    EXPECT_TRUE(FileExists(Dir() + "zvl.mask.lock"));
}

#ifndef _WIN32
// Two windows (processes) saving their photographs' masks into one folder at
// once, released together: the lock is the file's, not a process's, so
// every line of both survives and no scratch file is left.
TEST_F(MaskFileTest, SaversInTwoProcessesKeepEveryLine) {
    constexpr int kProcesses = 2;
    constexpr int kPhotosEach = 20;
    const auto nameOf = [](int p, int i) {
        return "p" + std::to_string(p) + "_" + std::to_string(i) + ".jpg";
    };
    // Gives each photograph its own radius: process 1, photograph 3 gets 103.5. With fewer than
    // 100 photographs each no two are equal, so a line stored under the wrong name would show.
    const auto shapesOf = [](int p, int i) {
        TMaskShapes shapes = SomeShapes();
        shapes.Circles.front().Radius = p * 100 + i + 0.5;
        return shapes;
    };
    // The pipe is a starting gate: each child blocks in read() until the last write end is closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must close its own copy of the write end, or its read() would never see
            // the end of the pipe.
            close(start[1]);
            char go = 0;
            // Nothing is ever written, so 0 (end of file) is the expected result and anything else
            // is an error.
            if (read(start[0], &go, 1) != 0) // the parent's close releases every child
                _exit(3);
            try {
                for (int i = 0; i < kPhotosEach; ++i)
                    SaveMask(Dir(), nameOf(p, i), shapesOf(p, i));
            } catch (const std::exception& e) {
                fprintf(stderr, "%s\n", e.what());
                _exit(1);
            }
            // _exit() skips destructors, so the child does not delete the temporary folder that
            // the others still use, and it never returns into the test runner.
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kPhotosEach; ++i)
            EXPECT_EQ(FindMask(Dir(), nameOf(p, i)), shapesOf(p, i)) << nameOf(p, i);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Dir()))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so they are sorted before
    // comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"zvl.mask", "zvl.mask.lock"}));
}
#endif

TEST_F(MaskFileTest, AFolderThatCannotBeWrittenFailsWithThePathAndLeavesTheFile) {
    Write("a.jpg\tcircle 1 1 4\r\n");
    // A folder in the lock file's place stands for any folder the saver
    // cannot write (the tests may run as root, whom permissions do not stop).
    std::filesystem::create_directory(Dir() + "zvl.mask.lock");
    try {
        SaveMask(Dir(), "b.jpg", SomeShapes());
        FAIL() << "the save went through";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("zvl.mask"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Content(), "a.jpg\tcircle 1 1 4\r\n");
}

} // namespace
} // namespace zv
