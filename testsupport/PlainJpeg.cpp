// SPDX-License-Identifier: MIT
#include "testsupport/PlainJpeg.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace zv::test {

namespace {

// Decodes a whole JPEG held in memory with libjpeg into tightly packed rows. Decode does the work
// for the three public functions, which differ in the colour space they ask for and in how they
// hand the pixels back. The libjpeg calls must keep this order: reading the header sets the
// default output colour space, so the wanted one is set after it, and the output size is known
// only once decompression has started.
void Decode(const std::vector<uint8_t>& jpeg, J_COLOR_SPACE space, std::vector<uint8_t>& pixels,
            int& width, int& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    // output_components is 3 for the colour output and 1 for grayscale, so a row of 100 pixels
    // takes 300 or 100 bytes.
    const size_t stride = size_t(info.output_width) * size_t(info.output_components);
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        // output_scanline counts the rows already read and libjpeg advances it with each call, so
        // it both places the row and ends the loop.
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace

void DecodePlainJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels) {
    int width = 0, height = 0;
    Decode(jpeg, JCS_EXT_BGR, pixels, width, height);
}

std::unique_ptr<TBitmap> DecodeWithLibjpeg(const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> bgr;
    int width = 0, height = 0;
    Decode(jpeg, JCS_EXT_BGR, bgr, width, height);
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->ScanLine(y), &bgr[size_t(y) * size_t(width) * 3], size_t(width) * 3);
    return bitmap;
}

std::vector<uint8_t> DecodeGrayWithLibjpeg(const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> gray;
    int width = 0, height = 0;
    Decode(jpeg, JCS_GRAYSCALE, gray, width, height);
    return gray;
}

} // namespace zv::test
