// SPDX-License-Identifier: MIT
#include "tools/batch/Progress.h"

#include <gtest/gtest.h>
#include <sstream>

namespace zv::batch {
namespace {

using namespace std::chrono_literals;

TEST(Progress, LineShowsCountFileAndTimeLeft) {
    EXPECT_EQ(TProgress::Line(25, 100, "IMG_0025.JPG", 10s),
              "[#######-----------------------] 25/100  IMG_0025.JPG  0:30 left");
    EXPECT_EQ(TProgress::Line(1, 3, "", 3600s),
              "[##########--------------------] 1/3  2:00:00 left");
    EXPECT_EQ(TProgress::Line(0, 4, "a/very/long/folder/name/with/photo/IMG_0001.JPG", 0s),
              "[------------------------------] 0/4  .../name/with/photo/IMG_0001.JPG");
    EXPECT_EQ(TProgress::Line(0, 4, "two\nlines\x1b.jpg", 0s),
              "[------------------------------] 0/4  two\\nlines\\x1B.jpg");
}

// A long name is cut to its last 29 characters, however many bytes they take:
// the line stays valid UTF-8 and as wide as with ASCII names.
TEST(Progress, LongNamesAreCutByCharacters) {
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "\xc3\xa4";
    std::string expected = "[------------------------------] 0/4  ...";
    for (int i = 0; i < 25; ++i)
        expected += "\xc3\xa4";
    EXPECT_EQ(TProgress::Line(0, 4, umlauts + ".jpg", 0s), expected + ".jpg");
    // A byte that is no character is shown as \xHH and counts as four.
    EXPECT_EQ(TProgress::Line(0, 4, "Gr\xfcn.jpg", 0s),
              "[------------------------------] 0/4  Gr\\xFCn.jpg");
}

TEST(Progress, WritesNothingWhenDisabled) {
    std::ostringstream out;
    TProgress progress(out, false, 10);
    progress.Show(3, "a.jpg");
    progress.Clear();
    EXPECT_EQ(out.str(), "");
}

TEST(Progress, RedrawsOneLineInPlace) {
    std::ostringstream out;
    TProgress progress(out, true, 2);
    progress.Show(0, "a.jpg");
    progress.Clear();
    EXPECT_EQ(out.str(), "\r[------------------------------] 0/2  a.jpg\x1b[K\r\x1b[K");
}

} // namespace
} // namespace zv::batch
