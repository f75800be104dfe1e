// SPDX-License-Identifier: MIT
#include "TestImages.h"
#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/JpegWriter.h"
#include "image/Picture.h"
#include "platform/Errors.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {
namespace {

// A JPEG read in pieces from its file decodes to the pixels, and fails with
// the errors, that its bytes in memory give.
struct TPiecesCase {
    const char* Name;
    std::vector<uint8_t> (*Make)();
};

void PrintTo(const TPiecesCase& c, std::ostream* os) {
    *os << c.Name;
}

// Application segments that carry the scan past the first pieces the decoder
// reads (16 KB for the header, 128 KB for the decode).
std::vector<uint8_t> WithSegments(std::vector<uint8_t> jpeg, int count, size_t each) {
    std::vector<uint8_t> segments;
    for (int i = 0; i < count; ++i) {
        const size_t length = each + 2;
        segments.insert(segments.end(), {0xFF, 0xE9, uint8_t(length >> 8), uint8_t(length)});
        segments.insert(segments.end(), each, uint8_t(i));
    }
    jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
    return jpeg;
}

std::vector<uint8_t> Noise() {
    return EncodeJpeg(*MakeNoise(203, 141, 4), 90);
}

const TPiecesCase kCases[] = {
    {"plain", Noise},
    {"progressive",
     [] {
         return EncodeGrayJpeg({10, 60, 110, 160, 210, 250, 30, 90}, 40, 70);
     }},
    {"header beyond the first piece", [] { return WithSegments(Noise(), 1, 40000); }},
    {"scan beyond several pieces", [] { return WithSegments(Noise(), 5, 60000); }},
    {"cut in the data",
     [] {
         std::vector<uint8_t> jpeg = Noise();
         jpeg.resize(jpeg.size() / 2);
         return jpeg;
     }},
    {"cut in a segment",
     [] {
         std::vector<uint8_t> jpeg = WithSegments(Noise(), 1, 50000);
         jpeg.resize(30000);
         return jpeg;
     }},
    {"bytes after the end",
     [] {
         std::vector<uint8_t> jpeg = Noise();
         jpeg.insert(jpeg.end(), 3000, 0x5A);
         return jpeg;
     }},
    {"not a JPEG", [] { return std::vector<uint8_t>(5000, 0xA1); }},
    {"empty", [] { return std::vector<uint8_t>(); }},
};

// What reading gave: the pixels, or the error's text.
struct TOutcome {
    std::string Error;
    TJpegSize Size;
    TBitmap Decoded;
};

void Read(const TJpegInput& input, int width, int height, TOutcome& outcome) {
    try {
        outcome.Size = ReadJpegHeader(input, "/photos/p.jpg");
        DecodeJpeg(input, "/photos/p.jpg", outcome.Decoded, width, height);
    } catch (const EImageError& e) {
        outcome.Error = std::string("EImageError: ") + e.what();
    }
}

class JpegPiecesTest : public testing::TestWithParam<TPiecesCase> {};

TEST_P(JpegPiecesTest, DecodesAndFailsAsTheBytesInMemoryDo) {
    const TScratchFolder folder;
    const std::vector<uint8_t> bytes = GetParam().Make();
    WriteFile(folder.File("p.jpg"), bytes);
    TFileStream file;
    file.Open(folder.File("p.jpg"));
    EXPECT_EQ(file.Size(), int64_t(bytes.size()));
    // Whole and sampled, twice from the one open file.
    for (const auto& [width, height] : {std::pair{203, 141}, std::pair{77, 50}, std::pair{8, 40}}) {
        TOutcome expected;
        Read(bytes, width, height, expected);
        for (int pass = 0; pass < 2; ++pass) {
            TOutcome outcome;
            Read(file, width, height, outcome);
            EXPECT_EQ(outcome.Error, expected.Error);
            EXPECT_EQ(outcome.Size.Width, expected.Size.Width);
            EXPECT_EQ(outcome.Size.Height, expected.Size.Height);
            EXPECT_EQ(outcome.Size.CoefficientBytes, expected.Size.CoefficientBytes);
            // After a failure the target holds nothing in particular.
            if (expected.Error.empty()) {
                EXPECT_TRUE(SameImage(outcome.Decoded, expected.Decoded))
                    << width << " x " << height;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegPiecesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TPiecesCase>& info) {
                             std::string name = info.param.Name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A picture that holds its file open decodes what the file holds at the
// draw; a file replaced by another picture's since the load is refused, as
// its memory was reserved for the first.
TEST(JpegPieces, APictureWhoseFileChangedSinceTheLoadIsRefused) {
    const TScratchFolder folder;
    const std::string path = folder.File("p.jpg");
    WriteFile(path, EncodeJpeg(*MakeNoise(60, 40, 1), 90));
    TPicture picture;
    picture.SetReadJpegInPieces(true);
    picture.LoadFromFile(path, TPicture::TKind::Jpeg);
    EXPECT_TRUE(picture.FileBytes().empty());
    const std::vector<uint8_t> same = EncodeJpeg(*MakeNoise(60, 40, 2), 90);
    WriteFile(path, same);
    TBitmap drawn;
    picture.Draw(drawn, 60, 40);
    TBitmap expected;
    DecodeJpeg(same, path, expected, 60, 40);
    EXPECT_TRUE(SameImage(drawn, expected));
    WriteFile(path, EncodeJpeg(*MakeNoise(61, 40, 3), 90));
    try {
        picture.Draw(drawn, 60, 40);
        ADD_FAILURE() << "drawn";
    } catch (const EImageError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read the JPEG picture \"" + path +
                                             "\": the file changed while it was being read");
    }
}

// The file in pieces: its content in order however it is cut, from the
// start again on Rewind, and the errors of reading it whole.
TEST(FileStream, ReadsTheFileInPiecesAndOpensAsReadingItWholeDoes) {
    const TScratchFolder folder;
    std::vector<uint8_t> content(100000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = uint8_t(i * 7 + i / 251);
    WriteFile(folder.File("f.jpg"), content);
    TFileStream file;
    file.Open(folder.File("f.jpg"));
    for (const size_t piece : {size_t(1), size_t(4093), size_t(65536), size_t(200000)}) {
        file.Rewind();
        std::vector<uint8_t> read;
        std::vector<uint8_t> buffer(piece);
        for (size_t got; (got = file.Read(buffer.data(), piece)) > 0;)
            read.insert(read.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got));
        EXPECT_FALSE(file.Failed());
        EXPECT_TRUE(read == content) << piece;
    }
    for (const std::string& name : {folder.File("none.jpg"), folder.Path()}) {
        std::string whole;
        try {
            std::vector<uint8_t> bytes;
            ReadFileBytes(name, bytes);
        } catch (const EInOutError& e) {
            whole = e.what();
        }
        try {
            TFileStream other;
            other.Open(name);
            ADD_FAILURE() << name << " opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), whole);
        }
    }
}

} // namespace
} // namespace zv::test
