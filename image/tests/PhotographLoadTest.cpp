// SPDX-License-Identifier: MIT
#include "TestImages.h"
#include "image/ImageLimits.h"
#include "image/JpegWriter.h"
#include "image/PhotographLoader.h"
#include "image/Picture.h"
#include "image/uPhotograph.h"
#include "platform/Errors.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zv::test {
namespace {

// A photograph loaded from a 24 x 16 BMP at 50 %, with its black/white image
// built, as the state that refused or failed loads must leave alone.
class PhotographLoadTest : public testing::Test {
protected:
    void SetUp() override {
        WriteBmp(Folder.File("previous.bmp"), *MakeNoise(24, 16, 11));
        Photo.Load(Folder.File("previous.bmp"));
        Photo.GetBWImage();
        PreviousColor.Assign(Photo.ColorImageRef());
        Photo.BWImageRef().ExpandInto(PreviousBW);
    }
    void ExpectPreviousImages() {
        EXPECT_TRUE(SameImage(Photo.ColorImageRef(), PreviousColor));
        EXPECT_FALSE(Photo.IsBWDirty());
        EXPECT_TRUE(SameImage(Photo.BWImageRef(), PreviousBW));
    }

    TScratchFolder Folder;
    TPhotograph Photo;
    TBitmap PreviousColor;
    TBitmap PreviousBW;
};

struct TNameCase {
    const char* Name; // inside the test's folder
    bool Accepted;
};

void PrintTo(const TNameCase& c, std::ostream* os) {
    *os << c.Name;
}

class PhotographExtensionTest : public PhotographLoadTest,
                                public testing::WithParamInterface<TNameCase> {};

TEST_P(PhotographExtensionTest, AcceptsPhotographExtensionsIgnoringAsciiCase) {
    const std::string path = Folder.File(GetParam().Name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Content that either reader accepts under the name's claimed kind.
    const bool jpeg = path.find(".J") != std::string::npos || path.find(".j") != std::string::npos;
    if (jpeg)
        SaveJpeg(*MakeNoise(10, 8, 1), path, 90);
    else
        WriteBmp(path, *MakeNoise(10, 8, 1));
    if (GetParam().Accepted) {
        Photo.Load(path);
        EXPECT_TRUE(Photo.HasPicture());
        EXPECT_EQ(Photo.ColorImageRef().Width(), 5);
    } else {
        try {
            Photo.Load(path);
            ADD_FAILURE() << "accepted";
        } catch (const EImageError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid file <" + path + ">");
            EXPECT_EQ(e.Path(), path);
        }
        EXPECT_FALSE(Photo.HasPicture());
        ExpectPreviousImages();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PhotographExtensionTest,
    testing::Values(TNameCase{"upper.JPG", true}, TNameCase{"mixed.Bmp", true},
                    TNameCase{"lower.jpg", true}, TNameCase{"long.jpeg", true},
                    TNameCase{"short.JPE", true}, TNameCase{"other.gif", false},
                    TNameCase{"photos.2009/image", false}, TNameCase{"two.bmp.jpeg", true},
                    TNameCase{"trailing.jpg.", false}, TNameCase{"raw.nef.txt", false}));

TEST_F(PhotographLoadTest, ReductionAfterARefusedFileOnlyStoresThePercent) {
    EXPECT_THROW(Photo.Load(Folder.File("notes.txt")), EImageError);
    Photo.SetReduction(100);
    EXPECT_EQ(Photo.GetReduction(), 100);
    EXPECT_TRUE(Photo.IsBWDirty());
    EXPECT_TRUE(SameImage(Photo.ColorImageRef(), PreviousColor));
}

std::vector<uint8_t> GoodJpeg() {
    return EncodeJpeg(*MakeNoise(64, 48, 4), 90);
}

std::vector<uint8_t> TruncatedJpeg() {
    std::vector<uint8_t> d = GoodJpeg();
    d.resize(d.size() * 2 / 3);
    return d;
}

// An end-of-picture marker in the middle of the compressed data.
std::vector<uint8_t> CorruptJpeg() {
    std::vector<uint8_t> d = GoodJpeg();
    d[d.size() / 2] = 0xFF;
    d[d.size() / 2 + 1] = 0xD9;
    return d;
}

// 65000 x 65000 colour pixels: the size alone must refuse it.
std::vector<uint8_t> OversizedJpegHeader() {
    return JpegHeaderOnly(0xC0, 65000, 65000, 0x22);
}

enum class TErrorKind { InOut, Image };

struct TBadFile {
    const char* Name;
    std::function<std::vector<uint8_t>()> Bytes; // none: the file does not exist
    TErrorKind Kind;
    const char* Problem;
};

void PrintTo(const TBadFile& c, std::ostream* os) {
    *os << c.Name;
}

class PhotographBadFileTest : public PhotographLoadTest,
                              public testing::WithParamInterface<TBadFile> {};

TEST_P(PhotographBadFileTest, ThrowsNamingTheFileAndKeepsThePreviousImages) {
    const TBadFile& c = GetParam();
    const std::string path = Folder.File(c.Name);
    if (c.Bytes)
        WriteFile(path, c.Bytes());
    try {
        Photo.Load(path);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(dynamic_cast<const EInOutError*>(&e) != nullptr, c.Kind == TErrorKind::InOut);
        EXPECT_EQ(dynamic_cast<const EImageError*>(&e) != nullptr, c.Kind == TErrorKind::Image);
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_EQ(e.Path(), path);
        EXPECT_NE(e.Reason().find(c.Problem), std::string::npos) << e.Reason();
    }
    EXPECT_FALSE(Photo.HasPicture());
    ExpectPreviousImages();
}

// The limit counts every bitmap the photograph holds at the reduction asked
// for: 20000 x 20000 pixels fit as one picture, but not four times over.
TEST_F(PhotographLoadTest, EveryBitmapCountsAgainstTheSizeLimit) {
    const std::string path = Folder.File("large.jpg");
    WriteFile(path, JpegHeaderOnly(0xC0, 20000, 20000, 0x22));
    try {
        Photo.Load(path, 100);
        FAIL() << "no error";
    } catch (const EImageError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot reduce \"" + path + "\" to 100 %"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("2 GiB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Photo.GetReduction(), 50);
    ExpectPreviousImages();
}

// The file counts before it is read: with the bitmaps kept from before,
// then once its header tells the size, the whole photograph. A worker told
// to wait lets its bitmaps go before the read, and a refusal at the first
// call leaves the file unread (its broken content is never looked at).
TEST_F(PhotographLoadTest, TheFileIsReservedBeforeItIsRead) {
    const std::string path = Folder.File("padded.jpg");
    std::vector<uint8_t> jpeg = EncodeJpeg(*MakeNoise(40, 30, 5), 90);
    jpeg.resize(size_t(1) << 20, 0); // stray bytes after the picture
    WriteFile(path, jpeg);
    std::vector<int64_t> asked;
    bool emptyAtHeader = false;
    TPhotographLoader asking(nullptr, [&](int64_t bytes) {
        if (asked.size() == 1)
            emptyAtHeader = Photo.ColorImageRef().Empty();
        asked.push_back(bytes);
        return false;
    });
    asking.Load(Photo, path, 100);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], PhotographBytes(12, 8, int64_t(1) << 20)); // the 24 x 16 BMP at 50 %
    EXPECT_GE(asked[1], PhotographBytes(40, 30, int64_t(1) << 20));
    EXPECT_TRUE(emptyAtHeader);

    const std::string broken = Folder.File("broken.jpg");
    WriteFile(broken, std::vector<uint8_t>(1000, 'x'));
    struct TRefused {};
    TPhotographLoader refusing(nullptr, [](int64_t) -> bool { throw TRefused(); });
    EXPECT_THROW(refusing.Load(Photo, broken, 100), TRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PhotographBadFileTest,
    testing::Values(
        TBadFile{"missing.jpg", nullptr, TErrorKind::InOut, "No such file"},
        TBadFile{"empty.jpg", [] { return std::vector<uint8_t>{}; }, TErrorKind::Image, "empty"},
        TBadFile{"empty.bmp", [] { return std::vector<uint8_t>{}; }, TErrorKind::Image, "empty"},
        TBadFile{"truncated.jpg", TruncatedJpeg, TErrorKind::Image, "Premature end of JPEG file"},
        TBadFile{"corrupt.jpg", CorruptJpeg, TErrorKind::Image, "Corrupt JPEG data"},
        TBadFile{"text.jpg",
                 [] {
                     return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
                 },
                 TErrorKind::Image, "Not a JPEG file"},
        TBadFile{"huge.jpg", OversizedJpegHeader, TErrorKind::Image, "65000 x 65000"},
        // 1.2 GB of pixels, but 2.4 GB of coefficients held by the decoder.
        TBadFile{"progressive.jpg", [] { return JpegHeaderOnly(0xC2, 20000, 20000, 0x11); },
                 TErrorKind::Image, "more than 2 GiB of memory for the 20000 x 20000 pixels"},
        TBadFile{"huge.bmp", [] { return BmpHeaderOnly(40000, -30000); }, TErrorKind::Image,
                 "40000 x 30000 pixels would need more than 2 GiB"}),
    [](const testing::TestParamInfo<TBadFile>& info) {
        std::string name = info.param.Name;
        name[name.find('.')] = '_';
        return name;
    });

// A pipe would block the open until a writer comes, a device never ends:
// both are refused without reading, as a folder is.
TEST_F(PhotographLoadTest, PipesDevicesAndFoldersAreRefusedWithoutReading) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a POSIX named pipe (mkfifo) and /dev/zero";
#else
    const std::string pipe = Folder.File("pipe.jpg");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = Folder.File("zero.bmp");
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string folder = Folder.File("folder.jpg");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, device, folder}) {
        try {
            Photo.Load(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Path(), path);
            EXPECT_EQ(e.Reason(), "not a regular file (a folder, pipe or device)");
        }
        ExpectPreviousImages();
    }
#endif
}

// A photograph loads file after file into one picture, for its buffers' sake:
// each load must give what a new picture gives, whatever came before it (a
// larger file, a BMP, a failure), down to the bytes counted against the limit.
TEST(PictureLoadedAgainTest, GivesWhatANewPictureGives) {
    TScratchFolder folder;
    SaveJpeg(*MakeNoise(64, 48, 1), folder.File("large.jpg"), 95);
    SaveJpeg(*MakeNoise(20, 12, 2), folder.File("small.jpg"), 60);
    WriteBmp(folder.File("picture.bmp"), *MakeNoise(30, 20, 3));
    WriteFile(folder.File("broken.jpg"), {0xFF, 0xD8, 0xFF});
    using TKind = TPicture::TKind;
    const std::vector<std::pair<const char*, TKind>> files = {
        {"large.jpg", TKind::Jpeg},  {"small.jpg", TKind::Jpeg},    {"picture.bmp", TKind::Bitmap},
        {"broken.jpg", TKind::Jpeg}, {"small.jpg", TKind::Jpeg},    {"large.jpg", TKind::Jpeg},
        {"small.jpg", TKind::Jpeg},  {"picture.bmp", TKind::Bitmap}};
    TPicture reused;
    for (const auto& [name, kind] : files) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        TPicture fresh;
        try {
            fresh.LoadFromFile(path, kind);
        } catch (const EImageError&) {
            EXPECT_THROW(reused.LoadFromFile(path, kind), EImageError);
            EXPECT_TRUE(reused.Empty());
            continue;
        }
        reused.LoadFromFile(path, kind);
        EXPECT_EQ(reused.GetWidth(), fresh.GetWidth());
        EXPECT_EQ(reused.GetHeight(), fresh.GetHeight());
        EXPECT_EQ(reused.MemoryBytes(), fresh.MemoryBytes());
        // The whole picture, then a reduction: both kinds of row tables.
        for (const int divisor : {1, 3}) {
            const int width = fresh.GetWidth() / divisor, height = fresh.GetHeight() / divisor;
            TBitmap expected, drawn;
            fresh.Draw(expected, width, height);
            reused.Draw(drawn, width, height);
            EXPECT_TRUE(SameImage(drawn, expected)) << "1/" << divisor;
        }
    }
}

} // namespace
} // namespace zv::test
