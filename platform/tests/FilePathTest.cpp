// SPDX-License-Identifier: MIT
#include "platform/FilePath.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(FilePathTest, SplitsFolderNameAndExtension) {
    EXPECT_EQ(ExtractFilePath("/data/site 3/P1.JPG"), "/data/site 3/");
    EXPECT_EQ(ExtractFileName("/data/site 3/P1.JPG"), "P1.JPG");
    EXPECT_EQ(ExtractFileExt("/data/site 3/P1.JPG"), ".JPG");
    EXPECT_EQ(ExtractFilePath("P1.jpg"), "");
    EXPECT_EQ(ExtractFileName("P1.jpg"), "P1.jpg");
    // The last full stop belongs to a folder: no extension.
    EXPECT_EQ(ExtractFileExt("/photos.2009/image"), "");
    EXPECT_EQ(ExtractFileExt("/a/archive.tar.gz"), ".gz");
}

TEST(FilePathTest, ChangeFileExtReplacesOrAppends) {
    EXPECT_EQ(ChangeFileExt("/d/P1.JPG", ".zvl"), "/d/P1.zvl");
    EXPECT_EQ(ChangeFileExt("/d.x/P1", ".sun"), "/d.x/P1.sun");
    EXPECT_EQ(ChangeFileExt("/d/P1.txt.zvl", ".zvl"), "/d/P1.txt.zvl");
}

TEST(FilePathTest, SameTextIgnoresOnlyAsciiLetterCase) {
    EXPECT_TRUE(SameTextAscii(".JPG", ".jpg"));
    EXPECT_TRUE(SameTextAscii(".Bmp", ".bmp"));
    EXPECT_FALSE(SameTextAscii(".jpeg", ".jpg"));
    EXPECT_FALSE(SameTextAscii("\xC3\x89", "\xC3\xA9")); // É and é differ
}

} // namespace
} // namespace zv
