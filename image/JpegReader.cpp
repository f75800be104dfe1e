#include "image/JpegReader.h"

#include "image/ImageLimits.h"
#include "image/JpegErrors.h"
#include "image/PointSampling.h"
#include "platform/Errors.h"

#include <cstring>

namespace zv {

namespace {

// Everything the decode loop needs, as plain data: the setjmp frame below must
// hold no object with a destructor.
struct TDecodeJob {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    bool HeaderOnly = false;
    TJpegSize Source;
    uint8_t* TargetRows = nullptr;
    ptrdiff_t TargetStride = 0;
    int TargetHeight = 0;
    const std::vector<int64_t>* Offsets = nullptr;
    uint8_t* RowBuffer = nullptr;    // one source row, when sampling
    JSAMPROW* RowPointers = nullptr; // every target row, when decoding straight into it
};

void FailJob(TJpegErrorManager& errors, const char* text) {
    std::snprintf(errors.Message, sizeof errors.Message, "%s", text);
}

// Returns false with errors.Message set when libjpeg failed or the picture
// does not match the job.
bool RunDecode(TDecodeJob& job, TJpegErrorManager& errors) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = InitJpegErrors(errors);
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job.Data, static_cast<unsigned long>(job.Size));
    jpeg_read_header(&cinfo, TRUE);
    if (job.HeaderOnly) {
        job.Source.Width = int(cinfo.image_width);
        job.Source.Height = int(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.out_color_space = JCS_EXT_BGR; // TBitmap's row layout
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || int(cinfo.output_width) != job.Source.Width ||
        int(cinfo.output_height) != job.Source.Height) {
        FailJob(errors, "the decoder gave a different picture than its header declares");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int sourceHeight = job.Source.Height;
    if (job.RowPointers) {
        while (int(cinfo.output_scanline) < sourceHeight) {
            const int done = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, job.RowPointers + done, JDIMENSION(sourceHeight - done));
        }
    } else {
        JSAMPROW row = job.RowBuffer;
        int y = 0; // next target row
        for (int sy = 0; sy < sourceHeight; ++sy) {
            jpeg_read_scanlines(&cinfo, &row, 1);
            for (; y < job.TargetHeight && SampleIndex(y, job.TargetHeight, sourceHeight) == sy;
                 ++y)
                SampleRow(row, *job.Offsets, job.TargetRows + y * job.TargetStride);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

[[noreturn]] void ThrowJpeg(const std::string& fileName, const char* problem) {
    throw EImageError("Cannot read the JPEG picture \"" + fileName + "\": " + problem, fileName,
                      problem);
}

void CheckData(const std::vector<uint8_t>& data, const std::string& fileName) {
    if (data.empty())
        ThrowJpeg(fileName, "the file is empty");
}

} // namespace

TJpegSize ReadJpegHeader(const std::vector<uint8_t>& data, const std::string& fileName) {
    CheckData(data, fileName);
    TDecodeJob job;
    job.Data = data.data();
    job.Size = data.size();
    job.HeaderOnly = true;
    TJpegErrorManager errors;
    if (!RunDecode(job, errors))
        ThrowJpeg(fileName, errors.Message);
    if (job.Source.Width <= 0 || job.Source.Height <= 0)
        ThrowJpeg(fileName, "the header declares an empty picture");
    CheckDecodedSize(job.Source.Width, job.Source.Height, fileName);
    return job.Source;
}

void DecodeJpeg(const std::vector<uint8_t>& data, const std::string& fileName, TBitmap& target,
                int width, int height) {
    TDecodeJob job;
    job.Source = ReadJpegHeader(data, fileName);
    job.Data = data.data();
    job.Size = data.size();
    target.SetSize(width, height);
    job.TargetHeight = target.Height();
    std::vector<int64_t> offsets;
    std::vector<uint8_t> rowBuffer;
    std::vector<JSAMPROW> rowPointers;
    if (!target.Empty()) {
        job.TargetRows = target.ScanLine(0);
        job.TargetStride = target.BytesPerLine();
    }
    if (target.Width() == job.Source.Width && target.Height() == job.Source.Height) {
        rowPointers.resize(size_t(job.Source.Height));
        for (int y = 0; y < job.Source.Height; ++y)
            rowPointers[size_t(y)] = job.TargetRows + y * job.TargetStride;
        job.RowPointers = rowPointers.data();
    } else {
        offsets = SampleOffsets(target.Width(), job.Source.Width);
        rowBuffer.resize(size_t(job.Source.Width) * 3);
        job.Offsets = &offsets;
        job.RowBuffer = rowBuffer.data();
    }
    TJpegErrorManager errors;
    if (!RunDecode(job, errors))
        ThrowJpeg(fileName, errors.Message);
}

} // namespace zv
