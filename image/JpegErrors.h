// SPDX-License-Identifier: MIT
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace zv {

// libjpeg error manager that never prints and never ends the process: a fatal
// error, and a warning that means lost or invented picture data (not one
// about metadata or skipped stray bytes), jump back to the
// setjmp point with the message kept. libjpeg is C, so it is unwound by
// longjmp and the caller turns the message into an exception after cleanup.
struct TJpegErrorManager {
    jpeg_error_mgr Manager; // first, so libjpeg's err pointer is this object
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Prepares errors and returns the pointer for cinfo.err.
jpeg_error_mgr* InitJpegErrors(TJpegErrorManager& errors);

} // namespace zv
