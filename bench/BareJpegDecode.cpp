// SPDX-License-Identifier: MIT
#include "BareJpegDecode.h"

#include <cstdio>
#include <jpeglib.h>

namespace zv::bench {

void BareJpegDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void MeasureBareJpegDecode(benchmark::State& state, const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        BareJpegDecode(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace zv::bench
