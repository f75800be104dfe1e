// SPDX-License-Identifier: MIT
#include "image/CameraRecord.h"

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace zv {

namespace {

// Turns a photograph's bytes into a camera record: Exiv2 parses them, and the values are trimmed
// or checked before they are stored. ReadCameraRecord looks up strings through Text, which cuts
// trailing spaces and NULs and gives nothing for a blank value, so a string it returns has at
// least one character. FillDate and Coordinate build on that and leave their fields empty when the
// value does not parse.
std::optional<std::string> Text(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return std::nullopt;
    std::string text = it->toString();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    return text;
}

// Degrees, minutes and seconds as three rationals, signed by the reference.
std::optional<double> Coordinate(const Exiv2::ExifData& exif, const char* key, const char* refKey,
                                 char negative) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    const std::optional<std::string> ref = Text(exif, refKey);
    if (it == exif.end() || it->count() != 3 || !ref)
        return std::nullopt;
    // Each part is divided by a unit 60 times the last: 48/1, 30/1, 36/1 gives 48 + 30/60 +
    // 36/3600 = 48.51.
    double degrees = 0;
    double unit = 1;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational r = it->toRational(i);
        if (r.second == 0)
            return std::nullopt;
        degrees += double(r.first) / double(r.second) / unit;
        unit *= 60;
    }
    // The parts must add up to an unsigned angle, since the sign comes from the reference alone.
    if (!std::isfinite(degrees) || degrees < 0 || degrees > 180)
        return std::nullopt;
    // Reading the first character needs no check for an empty string, because Text returns none.
    return (*ref)[0] == negative ? -degrees : degrees;
}

void FillDate(TCameraRecord& record, const std::string& exifDate) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // A blank date of all zeros scans as six numbers and is turned away by the month check. Second
    // 60 passes, as a leap second.
    if (std::sscanf(exifDate.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour,
                    &minute, &second) != 6 ||
        year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    // Set together and only after the checks, so a rejected date leaves all three fields empty.
    record.DateTime = text;
    record.Month = month;
    record.Day = day;
}

} // namespace

TCameraRecord ReadCameraRecord(const std::vector<uint8_t>& data) {
    // The log level is shared by the whole process, so it is set once even when several threads
    // read records.
    static std::once_flag quiet;
    // The library's own warnings about odd records would reach the user's
    // terminal; a record is information only.
    std::call_once(quiet, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
    TCameraRecord record;
    if (data.empty())
        return record;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data.data(), long(data.size()));
        if (image.get() == nullptr)
            return record;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (exif.empty())
            return record;
        // The second key is tried only when the first is missing or blank; a malformed first date
        // is not replaced by it.
        if (auto date = Text(exif, "Exif.Photo.DateTimeOriginal"))
            FillDate(record, *date);
        else if (auto imageDate = Text(exif, "Exif.Image.DateTime"))
            FillDate(record, *imageDate);
        record.Latitude =
            Coordinate(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S');
        record.Longitude =
            Coordinate(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W');
        if (record.Latitude && *record.Latitude > 90)
            record.Latitude.reset();
        const std::optional<std::string> make = Text(exif, "Exif.Image.Make");
        const std::optional<std::string> model = Text(exif, "Exif.Image.Model");
        // A model that already begins with the make is not given it twice: "Abc" and "Abc 10" give
        // "Abc 10", "Abc" and "X10" give "Abc X10".
        if (make && model)
            record.Camera = model->rfind(*make, 0) == 0 ? *model : *make + " " + *model;
        else if (make || model)
            record.Camera = make ? *make : *model;
        record.Lens = Text(exif, "Exif.Photo.LensModel");
        const auto focal = exif.findKey(Exiv2::ExifKey("Exif.Photo.FocalLength"));
        if (focal != exif.end() && focal->count() == 1) {
            const Exiv2::Rational r = focal->toRational(0);
            // A zero numerator leaves the field empty rather than recording a length of 0.
            if (r.second != 0 && r.first > 0)
                record.FocalLength = double(r.first) / double(r.second);
        }
    } catch (const std::exception&) {
        // An unreadable record is no record; what was read so far stays.
    }
    return record;
}

} // namespace zv
