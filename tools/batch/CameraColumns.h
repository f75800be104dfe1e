// SPDX-License-Identifier: MIT
#pragma once

#include "image/CameraRecord.h"
#include "tools/batch/CameraOptions.h"

#include <string>

namespace zv::batch {

// "" or the TAB-led names of the columns the options add.
std::string CameraHeader(const TCameraOptions& options);

// The TAB-led columns of a camera record: the texts escaped as the names
// are, the position with 6 decimals (a tenth of a metre, finer than a
// camera's receiver), NA for what the record lacks.
std::string CameraCells(const TCameraRecord& record);

} // namespace zv::batch
