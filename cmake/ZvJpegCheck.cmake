# SPDX-License-Identifier: MIT
# The JPEG reader and writer exchange rows in the bitmap's blue-green-red order
# directly with the library, which only libjpeg-turbo's extended colour spaces
# offer. Another libjpeg would fail deep in the build; say why at configure time.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_LIBRARIES JPEG::JPEG)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#ifndef JCS_EXTENSIONS
#error "no extended colour spaces"
#endif
int main() {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_destroy_decompress(&cinfo);
    return 0;
}
]] ZV_JPEG_HAS_EXT_BGR)
cmake_pop_check_state()

if(NOT ZV_JPEG_HAS_EXT_BGR)
  message(FATAL_ERROR
    "The JPEG library found (${JPEG_LIBRARIES}, headers in ${JPEG_INCLUDE_DIRS}) is not "
    "libjpeg-turbo with the extended colour spaces (JCS_EXT_BGR), which the JPEG reader "
    "and writer need. Install libjpeg-turbo's development files (on Debian: "
    "libjpeg62-turbo-dev) or point JPEG_INCLUDE_DIR and JPEG_LIBRARY at libjpeg-turbo.")
endif()
