#include "platform/TextFile.h"
#include "platform/Errors.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zv {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TextFileTest, WritesCrLfAndAppends) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.txt").toStdString();
    {
        TTextFileWriter w(path);
        w.WriteLine("360\tDIR");
        w.WriteLine("");
        w.Close();
    }
    {
        TTextFileWriter w(path, TTextFileWriter::TMode::Append);
        w.WriteLine("x");
        w.Close();
    }
    EXPECT_EQ(ReadBytes(path), "360\tDIR\r\n\r\nx\r\n");
}

TEST(TextFileTest, ReadSplitsAtCrLfLfAndCr) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("b.txt").toStdString();
    std::ofstream(path, std::ios::binary) << "a\r\nb\nc\rd";
    EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TextFileTest, FailuresNameTheFile) {
    try {
        TTextFileWriter w("/nonexistent-folder/x.zvl");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.zvl"), std::string::npos);
    }
    EXPECT_THROW(ReadTextLines("/nonexistent-folder/zvl.ini"), EInOutError);
}

TEST(TextFileTest, FullDiskIsReportedNotSwallowed) {
    TTextFileWriter w("/dev/full");
    EXPECT_THROW(
        {
            for (int i = 0; i < 100000; ++i)
                w.WriteLine("a line that will not fit on the device");
            w.Close();
        },
        EInOutError);
}

} // namespace
} // namespace zv
