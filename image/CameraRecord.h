// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// What the camera wrote about a photograph in its EXIF record. Each field is
// empty when the file does not hold it, or holds it in a form that cannot be
// read as what it claims to be.
struct TCameraRecord {
    // When the photograph was taken, as recorded: "YYYY-MM-DD HH:MM:SS".
    std::optional<std::string> DateTime;
    std::optional<int> Month; // 1 to 12, from DateTime
    std::optional<int> Day;   // 1 to 31, from DateTime
    // The GPS position in degrees: latitude north positive, longitude east positive.
    std::optional<double> Latitude;
    std::optional<double> Longitude;
    std::optional<std::string> Camera; // make and model
    std::optional<std::string> Lens;
    std::optional<double> FocalLength; // millimetres
};

// Reads the EXIF record of a JPEG, TIFF, PNG or camera raw file's content.
// A file without one, or one too broken to read, gives an empty record: the
// record is information, never a reason to refuse the photograph.
TCameraRecord ReadCameraRecord(const std::vector<uint8_t>& data);

} // namespace zv
