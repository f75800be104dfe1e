// SPDX-License-Identifier: MIT
#include "tools/batch/CameraOptions.h"

#include "tools/batch/BatchOptions.h"

namespace zv::batch {

// Reads the camera options one argument at a time and supplies their help lines. An argument that
// is neither --exif nor --raw returns false before anything is taken from values or changed in o,
// so that another reader can still try it.
bool ReadCameraOption(const std::string& arg, const TOptionValues& values, TCameraOptions& o) {
    if (arg == "--exif") {
        o.Exif = true;
        return true;
    }
    if (arg != "--raw")
        return false;
    // A repeated --raw replaces the earlier choice; an unknown word, the empty one included,
    // throws and leaves o.Raw as it was.
    const std::string text = values.Take(arg);
    if (text == "linear-blue")
        o.Raw = TRawReading::LinearBlue;
    else if (text == "developed")
        o.Raw = TRawReading::Developed;
    else
        throw EUsageError(arg + ": '" + text + "' is neither linear-blue nor developed");
    return true;
}

std::string CameraUsageText() {
    return "  --raw linear-blue|developed\n"
           "                         camera raw files: the sensor's blue photosites,\n"
           "                         linear (default), or the camera's development to RGB\n"
           "  --exif                 add what the camera recorded: exif_datetime,\n"
           "                         exif_latitude, exif_longitude (degrees, north and east\n"
           "                         positive, 6 decimals), exif_camera, exif_lens; NA where\n"
           "                         the file holds none\n";
}

} // namespace zv::batch
