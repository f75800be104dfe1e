// SPDX-License-Identifier: MIT
#pragma once

#include "tools/batch/CanopyOptions.h"
#include "web/PixelMask.h"

#include <cstdint>
#include <string>

namespace zv {
class TSky;
struct TWindowSettings;
} // namespace zv

namespace zv::batch {

// The pixels a run leaves out: its own sectors, a mask image, the web of a
// full-frame fisheye, and whether pixels off the image are unknown. The
// folders' zvl.mask lines and NAME.mask.png files are read besides.
struct TMaskOptions {
    bool OutsideUnknown = false;
    TMaskShapes Shapes; // --mask-sector, added to each photograph's own
    std::string MaskImage;
    bool FullFrame = false;
    // The full-frame web's centre or radius given on the command line.
    bool KeepCenter = false;
    bool KeepRadius = false;
    // Whether the options alone put a mask or unknown pixels in use.
    bool InUse() const { return OutsideUnknown || !Shapes.Empty() || !MaskImage.empty(); }
    // Set by the run, not an option: its table has the covered columns.
    bool CoveredColumns = false;
};

// Reads a mask option; false when arg is none of them. Throws EUsageError.
bool ReadMaskOption(const std::string& arg, const TOptionValues& values, TMaskOptions& o);

// Whether a photograph at path has a mask of its own folder: a zvl.mask
// beside it or its NAME.mask.png.
bool HasFolderMask(const std::string& path);

// After the photograph is loaded: the full-frame web (but a centre or radius
// given on the command line), the rule for outside pixels,
// the folder's and the run's shapes and the mask image. Throws with the
// file's path and the reason when a mask cannot be read.
void ApplyMask(const TMaskOptions& o, const std::string& path, TSky& sky);

// The help lines of the mask options.
std::string MaskUsageText();

} // namespace zv::batch
