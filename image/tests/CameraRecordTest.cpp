// SPDX-License-Identifier: MIT
#include "image/CameraRecord.h"
#include "image/JpegWriter.h"
#include "image/tests/CameraFiles.h"
#include "image/tests/TestImages.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace zv {
namespace {

// A small JPEG with the given EXIF entries (key, value as Exiv2 reads it).
std::vector<uint8_t> JpegWithExif(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The pixels don't matter to these tests; the JPEG is only a valid carrier for the entries.
    return test::WithExif(EncodeJpeg(*test::MakeNoise(16, 16, 7), 90), entries);
}

TEST(CameraRecordTest, ReadsWhatTheCameraWrote) {
    const TCameraRecord record = ReadCameraRecord(JpegWithExif({
        {"Exif.Image.Make", "NIKON CORPORATION"},
        {"Exif.Image.Model", "NIKON D90"},
        {"Exif.Photo.DateTimeOriginal", "2024:06:21 11:58:07"},
        {"Exif.Photo.LensModel", "10.5 mm f/2.8"},
        {"Exif.Photo.FocalLength", "105/10"},
        {"Exif.GPSInfo.GPSLatitudeRef", "S"},
        {"Exif.GPSInfo.GPSLatitude", "42/1 2/1 30/1"},
        {"Exif.GPSInfo.GPSLongitudeRef", "W"},
        {"Exif.GPSInfo.GPSLongitude", "8/1 30/1 0/1"},
    }));
    EXPECT_EQ(record.Camera, "NIKON CORPORATION NIKON D90");
    // EXIF separates the date with colons; the record gives it with dashes and leaves the time as
    // it is.
    EXPECT_EQ(record.DateTime, "2024-06-21 11:58:07");
    EXPECT_EQ(record.Month, 6);
    EXPECT_EQ(record.Day, 21);
    EXPECT_EQ(record.Lens, "10.5 mm f/2.8");
    EXPECT_EQ(record.FocalLength, 10.5);
    // Must stop the test if either is missing, as both are dereferenced below.
    ASSERT_TRUE(record.Latitude && record.Longitude);
    // Degrees, minutes and seconds become decimal degrees, 42 + 2/60 + 30/3600 = 42.0417, and S or
    // W makes them negative.
    EXPECT_DOUBLE_EQ(*record.Latitude, -(42 + 2 / 60.0 + 30 / 3600.0));
    EXPECT_DOUBLE_EQ(*record.Longitude, -8.5);
}

// Here the model starts with the whole make, so it stands alone. "NIKON D90" above does not start
// with "NIKON CORPORATION", so there both are joined.
TEST(CameraRecordTest, AMakeRepeatedInTheModelIsNamedOnce) {
    const TCameraRecord record = ReadCameraRecord(
        JpegWithExif({{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS 6D"}}));
    EXPECT_EQ(record.Camera, "Canon EOS 6D");
    EXPECT_FALSE(record.DateTime || record.Latitude || record.Lens || record.FocalLength);
}

TEST(CameraRecordTest, MissingOrBrokenRecordsGiveNothing) {
    // Nothing here may throw. The last input is a readable record with impossible values: month
    // 13, day 40, hour 99, and a latitude whose degrees have a zero denominator. Such values must
    // leave their fields unset instead of being passed on.
    for (const std::vector<uint8_t>& data :
         {std::vector<uint8_t>{}, std::vector<uint8_t>(100, 0xFF),
          EncodeJpeg(*test::MakeNoise(8, 8, 1), 90),
          JpegWithExif({{"Exif.Photo.DateTimeOriginal", "2024:13:40 99:00:00"},
                        {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                        {"Exif.GPSInfo.GPSLatitude", "42/0 0/1 0/1"}})}) {
        const TCameraRecord record = ReadCameraRecord(data);
        EXPECT_FALSE(record.DateTime || record.Month || record.Latitude || record.Camera);
    }
}

} // namespace
} // namespace zv
