// SPDX-License-Identifier: MIT
#include "platform/TextFile.h"
#include "platform/Errors.h"

#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zv {
namespace {

using test::ReadFile;

// The writer ends lines with CR LF unless told Lf, and the old content at the path stays until
// Close.
TEST(TextFileTest, WritesCrLfOrLfAndReplacesOnlyOnClose) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.txt").toStdString();
    {
        TTextFileWriter w(path);
        w.WriteLine("360\tDIR");
        w.WriteLine("");
        w.Close();
    }
    EXPECT_EQ(ReadFile(path), "360\tDIR\r\n\r\n");
    {
        TTextFileWriter w(path, TTextFileWriter::TLineEnd::Lf);
        w.WriteLine("x");
        // The new line is written but the writer is still open, so a reader must still see the
        // first file whole.
        EXPECT_EQ(ReadFile(path), "360\tDIR\r\n\r\n");
        w.Close();
    }
    EXPECT_EQ(ReadFile(path), "x\n");
    {
        // Destroying the writer without Close drops its line and leaves "x" in place.
        TTextFileWriter w(path);
        w.WriteLine("never closed");
    }
    EXPECT_EQ(ReadFile(path), "x\n");
}

TEST(TextFileTest, ReadSplitsAtCrLfLfAndCr) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("b.txt").toStdString();
    // The unnamed stream is destroyed at the end of this statement, so the bytes are on file
    // before ReadTextLines opens it.
    std::ofstream(path, std::ios::binary) << "a\r\nb\nc\rd";
    EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TextFileTest, FailuresNameTheFile) {
    try {
        TTextFileWriter w("/nonexistent-folder/x.zvl");
        // Reached only if the constructor does not throw: opening must fail at once, not at the
        // first line.
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.zvl"), std::string::npos);
    }
    EXPECT_THROW(ReadTextLines("/nonexistent-folder/zvl.ini"), EInOutError);
}

TEST(TextFileTest, FullDiskIsReportedNotSwallowed) {
    try {
        TTextFileWriter w("/dev/full");
        // At 40 bytes a line with CR LF this is 4 MB, so the error may come from WriteLine or from
        // Close; the try block holds both.
        for (int i = 0; i < 100000; ++i)
            w.WriteLine("a line that will not fit on the device");
        w.Close();
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Path(), "/dev/full");
        EXPECT_EQ(e.Reason(), "No space left on device");
    }
}

} // namespace
} // namespace zv
