// SPDX-License-Identifier: MIT
// The folder's mask file: its lines, the folder's default line, and the save
// it shares with the settings file.
#include "settings/MaskFile.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace zv {
namespace {

class MaskFileTest : public ::testing::Test {
protected:
    std::string Dir() const { return TempDir.path().toStdString() + "/"; }
    std::string File() const { return Dir() + "zvl.mask"; }
    std::string Content() const { return test::ReadFile(File()); }
    void Write(const std::string& content) const { test::WriteFile(File(), content); }
    QTemporaryDir TempDir;
};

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
    EXPECT_FALSE(FindMask(Dir() + "nothing/", "a.jpg").has_value());
}

TEST_F(MaskFileTest, ABadLineFailsOnlyItsPhotographAndIsKeptOnSave) {
    Write("a.jpg\tsector 1 2 3\r\nb.jpg\tcircle 1 1 4\r\nc.jpg\ttriangle 1 2\r\n");
    try {
        FindMask(Dir(), "a.jpg");
        FAIL() << "a bad line was read";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("line of a.jpg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("sector 1 2 3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FindMask(Dir(), "b.jpg")->Circles.size(), 1u);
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
