// SPDX-License-Identifier: MIT
#pragma once
// The per-folder mask file "zvl.mask" beside "zvl.ini": one line per
// photograph, its name and then its shapes, one a field (TAB-separated),
// numbers with '.':
//   sector AZ1 AZ2 Z1 Z2   azimuths AZ1 clockwise to AZ2, zeniths Z1..Z2
//   circle X Y R           reduced-image pixels
//   polygon X1 Y1 X2 Y2 X3 Y3 ...
// A line named "*" serves the photographs of the folder that have none.

#include "web/PixelMask.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

inline constexpr const char* kMaskFileName = "zvl.mask";
inline constexpr const char* kFolderMaskName = "*";

// The shapes as fields of a mask line, and back. ParseMaskShapes throws
// EConvertError with the reason for a field it cannot read.
std::string FormatMaskShapes(const TMaskShapes& shapes);
TMaskShapes ParseMaskShapes(const std::vector<std::string>& fields, size_t firstField = 1);

// The mask of imageFileName in imageDir + "zvl.mask" (imageDir ends with a
// separator): its own line, else the folder's "*" line, else none (also
// when there is no such file). Throws EInOutError when the file cannot be
// read, and EConvertError naming the file and the line's number when the
// line that applies cannot be read; other lines are not read.
std::optional<TMaskShapes> FindMask(const std::string& imageDir, const std::string& imageFileName);

// Stores the line of imageFileName (or of "*" for the whole folder) with the
// lock and atomic replace of "zvl.ini"; other lines, also unreadable ones,
// stay as they are. Empty shapes store a line with the name alone: that
// photograph has no mask, whatever the folder's line says.
void SaveMask(const std::string& imageDir, const std::string& imageFileName,
              const TMaskShapes& shapes);

} // namespace zv
