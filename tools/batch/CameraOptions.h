// SPDX-License-Identifier: MIT
#pragma once

#include "image/RawReader.h"
#include "tools/batch/CanopyOptions.h"

#include <string>

namespace zv::batch {

// How the photographs' files are read, and what of the camera's record the
// table adds.
struct TCameraOptions {
    TRawReading Raw = TRawReading::LinearBlue; // --raw linear-blue|developed
    bool Exif = false;                         // --exif
};

// Reads a camera option; false when arg is none of them. Throws EUsageError.
bool ReadCameraOption(const std::string& arg, const TOptionValues& values, TCameraOptions& o);

// The help lines of the camera options.
std::string CameraUsageText();

} // namespace zv::batch
