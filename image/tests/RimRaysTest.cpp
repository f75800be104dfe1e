// SPDX-License-Identifier: MIT
// What a decode below 100 % keeps of the full-size rows for the image
// circle fit: the fit on it is the fit on the full-size picture.
#include "image/RimRays.h"
#include "image/ImageCircle.h"
#include "image/JpegWriter.h"
#include "image/tests/TestImages.h"
#include "image/uPhotograph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv::test {
namespace {

// A fisheye photograph whose rim is sharp: sky with dark branches inside
// the circle, a speckled surround outside.
std::unique_ptr<TBitmap> Fisheye(int width, int height) {
    auto image = MakeNoise(width, height, 5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->ScanLine(y) + size_t(x) * 3;
            const bool inside = std::hypot(x - 330.0, y - 250.0) <= 215;
            const bool branch = std::sin(x * 0.09) * std::cos(y * 0.05) > 0.6;
            for (int c = 0; c < 3; ++c)
                p[c] = inside ? uint8_t(branch ? 30 : 170 + p[c] / 4) : uint8_t(p[c] / 64);
        }
    return image;
}

struct TKindCase {
    const char* Name;
    const char* File;
};

void PrintTo(const TKindCase& c, std::ostream* os) {
    *os << c.Name;
}

class RimRaysTest : public ::testing::TestWithParam<TKindCase> {
protected:
    void SetUp() override {
        const auto picture = Fisheye(640, 480);
        File = Folder.File(GetParam().File);
        if (std::string(GetParam().Name) == "Jpeg")
            SaveJpeg(*picture, File, 90);
        else
            WriteBmp(File, *picture);
    }
    TScratchFolder Folder;
    std::string File;
};

TEST_P(RimRaysTest, KeptRaysReadTheFullSizePicture) {
    TPhotograph full;
    full.Load(File, 100);
    TPhotograph reduced;
    reduced.SetKeepRimRays(true);
    reduced.Load(File, 50);
    const TRimRays* rays = reduced.FullSizeRimRays();
    ASSERT_NE(rays, nullptr);
    ASSERT_EQ(rays->Rays().Width, 640);
    // Every value kept is the full-size pixel the fit reads there.
    const TBitmap& image = full.ColorImageRef();
    for (int i = 0; i < kRimRays; i += 7) {
        const double length = rays->Rays().Length(i);
        for (double t : {0.0, 1.0, std::floor(length / 2), std::floor(length), length}) {
            const uint8_t* p =
                image.ScanLine(rays->Rays().PixelY(i, t)) + size_t(rays->Rays().PixelX(i, t)) * 3;
            ASSERT_EQ(rays->Brightness(i, t), p[0] + p[1] + p[2]) << i << " " << t;
        }
    }
    const TImageCircle fromRays = FindImageCircle(*rays);
    const TImageCircle fromPicture = FindImageCircle(image);
    EXPECT_EQ(fromRays.CenterX, fromPicture.CenterX);
    EXPECT_EQ(fromRays.CenterY, fromPicture.CenterY);
    EXPECT_EQ(fromRays.Radius, fromPicture.Radius);
    EXPECT_NEAR(fromRays.Radius, 215, 2);

    // A new reduction decodes again and keeps them again; at full size, or
    // with keeping off, there is nothing to keep.
    reduced.SetReduction(25);
    EXPECT_NE(reduced.FullSizeRimRays(), nullptr);
    reduced.SetReduction(100);
    EXPECT_EQ(reduced.FullSizeRimRays(), nullptr);
    TPhotograph plain;
    plain.Load(File, 50);
    EXPECT_EQ(plain.FullSizeRimRays(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RimRaysTest,
                         ::testing::Values(TKindCase{"Jpeg", "f.jpg"},
                                           TKindCase{"Bitmap", "f.bmp"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv::test
