// SPDX-License-Identifier: MIT
#include "CameraFiles.h"
#include "TestImages.h"
#include "image/ClassifiedRows.h"
#include "image/FileBytes.h"
#include "image/JpegWriter.h"
#include "image/PhotographLoader.h"
#include "image/uPhotograph.h"
#include "platform/Errors.h"
#include "platform/RowFollower.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace zv::test {
namespace {

// Classifying while decoding, inline or on a follower thread, and decoding
// in place give the images that loading and classifying afterwards give,
// whatever the reduction, the file type, and the parameters of the loads
// before.
class PhotographDecodeClassifyTest : public testing::Test {
protected:
    PhotographDecodeClassifyTest() {
        SaveJpeg(*MakeNoise(301, 203, 7), Folder.File("noise.jpg"), 90);
        WriteBmp(Folder.File("noise.bmp"), *MakeNoise(150, 70, 3));
        // Finer sources, classified from their samples after the load.
        WriteFile(Folder.File("deep.png"),
                  WritePng(MakeSamples(97, 61, 3, 65535), PNG_COLOR_TYPE_RGB, false));
        WriteDng(Folder.File("sensor.dng"), 84, 58);
        Dark.SetValues(0.35, 0.2, 0.9, 1.0);
        Bright.SetValues(0.6, 1.0, 0.4, 0.7);
    }
    // The colour and black/white images of the window's road: load, then
    // classify.
    struct TImages {
        TBitmap Colour;
        TBitmap BW;
    };
    std::unique_ptr<TImages> Expected(const std::string& name, int percent,
                                      const TBW_Info& params) {
        TPhotograph photo;
        photo.ApplyBWInfo(params);
        photo.Load(Folder.File(name), percent);
        auto images = std::make_unique<TImages>();
        images->Colour.Assign(photo.ColorImageRef());
        photo.BWImageRef().ExpandInto(images->BW);
        return images;
    }

    TScratchFolder Folder;
    TBW_Info Dark, Bright;
    TRowFollower Follower;
};

// What a decode tells of its black/white rows, kept.
struct TRowRecorder final : TClassifiedRows {
    void Start(int width, int height, uint64_t version) override {
        Width = width;
        Height = height;
        Version = version;
        ++Starts;
        Rows.clear();
        InOrder = true;
    }
    void Row(int y, const uint8_t* sky) override {
        InOrder = InOrder && y == int(Rows.size());
        Rows.emplace_back(sky, sky + Width);
    }
    // Whether the rows told are all of image's, in order.
    bool AreRowsOf(const TBWImage& image) const {
        if (!InOrder || Width != image.Width() || Height != image.Height() ||
            int(Rows.size()) != Height)
            return false;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Rows[size_t(y)][size_t(x)] != (image.IsOpen(x, y) ? 255 : 0))
                    return false;
        return true;
    }
    int Width = 0;
    int Height = 0;
    uint64_t Version = 0;
    int Starts = 0;
    bool InOrder = true;
    std::vector<std::vector<uint8_t>> Rows;
};

TEST_F(PhotographDecodeClassifyTest, GivesTheImageThatClassifyingAfterwardsGives) {
    struct TLoad {
        const char* Name;
        int Percent;
        const TBW_Info* Params;
    };
    const TLoad loads[] = {{"noise.jpg", 100, &Dark},  {"noise.jpg", 100, &Bright},
                           {"noise.jpg", 37, &Bright}, {"noise.bmp", 100, &Dark},
                           {"noise.jpg", 50, &Dark},   {"noise.bmp", 61, &Bright},
                           {"deep.png", 100, &Dark},   {"sensor.dng", 100, &Bright},
                           {"deep.png", 43, &Bright},  {"sensor.dng", 50, &Dark}};
    struct TMode {
        bool Classify;
        bool InPlace;
        TRowFollower* Follower;
        bool KeepColour = true;
        bool KeepBytes = true;
    };
    // Without the colour rows kept, a JPEG classified inline passes them
    // through a strip, and a finer source draws no colour rows at all: the
    // colour image keeps only its size until asked for.
    const TMode modes[] = {{true, false, nullptr},
                           {true, false, &Follower},
                           {true, true, nullptr},
                           {true, true, &Follower},
                           {false, true, nullptr},
                           {false, false, nullptr},
                           {false, true, &Follower},
                           {true, true, nullptr, false},
                           {true, false, nullptr, false},
                           {true, true, &Follower, false},
                           // A JPEG read in pieces as it is decoded, and again when
                           // its colour rows are asked for after all.
                           {true, true, nullptr, false, false},
                           {true, true, &Follower, false, false},
                           {false, false, nullptr, true, false}};
    for (const TMode& mode : modes) {
        TPhotograph photo; // one photograph for every load, as a batch worker keeps it
        TPhotographLoader loader(mode.Follower);
        loader.SetClassifyWhileDecoding(mode.Classify);
        loader.SetDecodeInPlace(mode.InPlace);
        loader.SetKeepColorImage(mode.KeepColour);
        loader.SetKeepFileBytes(mode.KeepBytes);
        TRowRecorder told;
        loader.SetClassifiedRows(&told);
        for (const TLoad& load : loads) {
            loader.StartOver(photo);
            photo.ApplyBWInfo(*load.Params);
            const int starts = told.Starts;
            loader.Load(photo, Folder.File(load.Name), load.Percent);
            const bool fine =
                std::string(load.Name) != "noise.jpg" && std::string(load.Name) != "noise.bmp";
            EXPECT_EQ(photo.IsBWDirty(), !mode.Classify || fine);
            // Only a load that classifies as it decodes tells the rows: each
            // row of the image it leaves, in order, and the version it has.
            const bool tells = mode.Classify && !fine;
            EXPECT_EQ(told.Starts, starts + (tells ? 1 : 0)) << load.Name;
            if (tells) {
                EXPECT_TRUE(told.AreRowsOf(photo.BWImageRef())) << load.Name;
                EXPECT_EQ(told.Version, photo.BWImageVersion()) << load.Name;
            }
            const auto expected = Expected(load.Name, load.Percent, *load.Params);
            const std::string what =
                std::string(load.Name) + " at " + std::to_string(load.Percent) +
                (mode.Classify ? ", classified while decoding" : "") +
                (mode.InPlace ? ", in place" : "") + (mode.Follower ? ", on a follower" : "") +
                (mode.KeepColour ? "" : ", colour rows not kept") +
                (mode.KeepBytes ? "" : ", file's bytes not kept");
            EXPECT_EQ(photo.ColorImageRef().Width(), expected->Colour.Width()) << what;
            EXPECT_EQ(photo.ColorImageRef().Height(), expected->Colour.Height()) << what;
            if (mode.KeepColour) {
                EXPECT_TRUE(SameImage(photo.ColorImageRef(), expected->Colour)) << what;
            }
            EXPECT_TRUE(SameImage(photo.BWImageRef(), expected->BW)) << what;
            // Classified again after a change of the parameters, and the
            // colour image decoded again when asked for after all.
            const uint64_t version = photo.BWImageVersion();
            photo.ApplyBWInfo(Dark);
            EXPECT_TRUE(SameImage(photo.BWImageRef(), Expected(load.Name, load.Percent, Dark)->BW))
                << what;
            EXPECT_NE(photo.BWImageVersion(), version) << what;
            EXPECT_TRUE(SameImage(photo.GetColorImage(), expected->Colour)) << what;
        }
    }
}

TEST_F(PhotographDecodeClassifyTest, AFailedDecodeOnAFollowerLeavesItReadyForTheNext) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(Folder.File("noise.jpg"), bytes);
    bytes.resize(bytes.size() / 2); // the data ends half way
    WriteFile(Folder.File("cut.jpg"), bytes);
    for (const bool inPlace : {false, true}) {
        TPhotograph photo;
        TPhotographLoader loader(&Follower);
        loader.SetClassifyWhileDecoding(true);
        loader.SetDecodeInPlace(inPlace);
        photo.ApplyBWInfo(Dark);
        EXPECT_THROW(loader.Load(photo, Folder.File("cut.jpg"), 100), EImageError);
        loader.Load(photo, Folder.File("noise.jpg"), 100);
        EXPECT_TRUE(SameImage(photo.BWImageRef(), Expected("noise.jpg", 100, Dark)->BW))
            << (inPlace ? "in place" : "");
    }
}

} // namespace
} // namespace zv::test
