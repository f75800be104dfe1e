// SPDX-License-Identifier: MIT
#include "image/JpegWriter.h"

#include "image/FileBytes.h"
#include "image/JpegErrors.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv {

namespace {

// Compresses a bitmap to JPEG in memory with libjpeg, then writes the finished bytes to a file.
// EncodeJpeg fills a job, RunEncode runs the library on it, and SaveJpeg hands over the result, so
// a failed compression writes nothing. A libjpeg error jumps back into RunEncode, which returns
// false, and EncodeJpeg then throws with the kept message.
struct TEncodeJob {
    const TBitmap* Bitmap = nullptr;
    int Quality = 90;
    unsigned char* Output = nullptr; // malloc'ed by libjpeg
    unsigned long OutputSize = 0;
};

// The setjmp frame holds no object with a destructor.
bool RunEncode(TEncodeJob& job, TJpegErrorManager& errors) {
    jpeg_compress_struct cinfo;
    // Zeroed so that the destroy call after a jump finds null pointers if creation itself failed.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = InitJpegErrors(errors);
    if (setjmp(errors.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job.Output, &job.OutputSize);
    cinfo.image_width = JDIMENSION(job.Bitmap->Width());
    cinfo.image_height = JDIMENSION(job.Bitmap->Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // Reads in_color_space, so that is set first; it also resets the quality, so jpeg_set_quality
    // follows.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.Quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(job.Bitmap->ScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last bytes and stores the final buffer and size in the job.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
    if (bitmap.Empty())
        throw EImageError("Cannot write an empty picture as JPEG");
    TEncodeJob job;
    job.Bitmap = &bitmap;
    // A quality of 0 becomes 1, and 150 becomes 100.
    job.Quality = std::clamp(quality, 1, 100);
    TJpegErrorManager errors;
    const bool ok = RunEncode(job, errors);
    const std::unique_ptr<unsigned char, void (*)(void*)> output(job.Output, std::free);
    if (!ok)
        throw EImageError(std::string("Cannot compress the picture as JPEG: ") + errors.Message);
    return std::vector<uint8_t>(output.get(), output.get() + job.OutputSize);
}

void SaveJpeg(const TBitmap& bitmap, const std::string& path, int quality) {
    try {
        WriteFileBytes(path, EncodeJpeg(bitmap, quality));
    } catch (const EImageError& e) {
        // EncodeJpeg's messages name no file, so the path is added here.
        throw EImageError(std::string(e.what()) + " (\"" + path + "\")");
    }
}

} // namespace zv
