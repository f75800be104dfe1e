// SPDX-License-Identifier: MIT
#include "image/JpegReader.h"

#include "image/FileBytes.h"
#include "image/ImageLimits.h"
#include "image/JpegErrors.h"
#include "image/PointSampling.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zv {

namespace {

// Everything the decode loop needs, as plain data: the setjmp frame below must
// hold no object with a destructor.
struct TDecodeJob {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    // Or the file, read in pieces into the buffer.
    TFileStream* Stream = nullptr;
    uint8_t* Input = nullptr;
    size_t InputSize = 0;
    bool HeaderOnly = false;
    TJpegSize Source;
    uint8_t* TargetRows = nullptr;
    ptrdiff_t TargetStride = 0;
    int TargetHeight = 0;
    const std::vector<int64_t>* Offsets = nullptr;
    uint8_t* RowBuffer = nullptr;    // one source row, when sampling
    JSAMPROW* RowPointers = nullptr; // every target row, when decoding straight into it
    const TRowsDone* RowsDone = nullptr;
    int RowsReported = 0;
    const TSourceRows* SourceRows = nullptr;
    // Rows of the target held at once (0: all): row y lands in row y % RingRows.
    int RingRows = 0;
};

// Rows are handed on in groups that stay within the second-level cache.
constexpr int kRowsPerReport = 16;

void ReportRows(TDecodeJob& job, int done) {
    // A strip's rows are handed on before the decode comes round to them again.
    const bool stripFull = job.RingRows > 0 && done % job.RingRows == 0;
    if (!job.RowsDone || done == job.RowsReported ||
        (done - job.RowsReported < kRowsPerReport && done < job.TargetHeight && !stripFull))
        return;
    (*job.RowsDone)(job.RowsReported, done - job.RowsReported);
    job.RowsReported = done;
}

int64_t RoundUp(int64_t value, int64_t step) {
    return (value + step - 1) / step * step;
}

// What the decoder allocates for a picture it must hold whole before it can
// give the first row: one block of 64 coefficients per 8 x 8 pixels of each
// component, padded to whole MCUs.
int64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components)
        return 0;
    int64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const int64_t h = component.h_samp_factor;
        const int64_t v = component.v_samp_factor;
        const int64_t columns =
            RoundUp((int64_t(cinfo.image_width) * h + cinfo.max_h_samp_factor * 8 - 1) /
                        (int64_t(cinfo.max_h_samp_factor) * 8),
                    h);
        const int64_t rows =
            RoundUp((int64_t(cinfo.image_height) * v + cinfo.max_v_samp_factor * 8 - 1) /
                        (int64_t(cinfo.max_v_samp_factor) * 8),
                    v);
        bytes += columns * rows * int64_t(sizeof(JBLOCK));
    }
    return bytes;
}

// The decoder's source for a file read in pieces, which does at the file's
// end what its own source for memory does at the end of the bytes.
struct TStreamSource {
    jpeg_source_mgr Manager; // first, so that the decoder's src pointer is this object
    TFileStream* Stream;
    uint8_t* Buffer;
    size_t Capacity;
};

void StartStream(j_decompress_ptr) {}
void EndStream(j_decompress_ptr) {}

boolean FillFromStream(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<TStreamSource*>(cinfo->src);
    const size_t got = source->Stream->Read(source->Buffer, source->Capacity);
    if (got > 0) {
        source->Manager.next_input_byte = source->Buffer;
        source->Manager.bytes_in_buffer = got;
        return TRUE;
    }
    if (source->Stream->Failed()) {
        // The caller throws the file's own error.
        auto* errors = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
        std::snprintf(errors->Message, sizeof errors->Message, "the file cannot be read");
        std::longjmp(errors->Jump, 1);
    }
    // Data cut short: a warning, then an end marker, so that the decode ends.
    static const JOCTET end[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->Manager.next_input_byte = end;
    source->Manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInStream(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr& source = *cinfo->src;
    if (count <= 0)
        return;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        FillFromStream(cinfo);
    }
    source.next_input_byte += size_t(count);
    source.bytes_in_buffer -= size_t(count);
}

void FailJob(TJpegErrorManager& errors, const char* text) {
    std::snprintf(errors.Message, sizeof errors.Message, "%s", text);
}

// Progressive encoders write about ten scans, and scripts that split every
// coefficient and bit a few hundred; each scan is decoded over the whole
// picture, so a file of thousands would take minutes.
constexpr int kMaxScans = 256;

// Called by the decoder as it goes: stops at the first scan beyond the limit.
void CountScans(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kMaxScans)
        return;
    auto* errors = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
    std::snprintf(errors->Message, sizeof errors->Message,
                  "it has more than %d scans, more than any encoder writes", kMaxScans);
    std::longjmp(errors->Jump, 1);
}

// Returns false with errors.Message set when libjpeg failed or the picture
// does not match the job.
bool RunDecode(TDecodeJob& job, TJpegErrorManager& errors) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    TStreamSource stream{};
    if (job.Stream) {
        job.Stream->Rewind();
        stream.Manager.init_source = StartStream;
        stream.Manager.fill_input_buffer = FillFromStream;
        stream.Manager.skip_input_data = SkipInStream;
        stream.Manager.resync_to_restart = jpeg_resync_to_restart;
        stream.Manager.term_source = EndStream;
        stream.Stream = job.Stream;
        stream.Buffer = job.Input;
        stream.Capacity = job.InputSize;
    }
    cinfo.err = InitJpegErrors(errors);
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CountScans;
    cinfo.progress = &progress;
    if (job.Stream)
        cinfo.src = &stream.Manager;
    else
        jpeg_mem_src(&cinfo, job.Data, static_cast<unsigned long>(job.Size));
    jpeg_read_header(&cinfo, TRUE);
    if (job.HeaderOnly) {
        job.Source.Width = int(cinfo.image_width);
        job.Source.Height = int(cinfo.image_height);
        job.Source.CoefficientBytes = CoefficientBytes(cinfo);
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
            // Into a strip, never past its last row and at most one report's
            // rows in one call, so that fewer than 2 * kRowsPerReport rows are
            // written between two reports.
            const int slot = job.RingRows > 0 ? done % job.RingRows : done;
            const int room = job.RingRows > 0 ? std::min(job.RingRows - slot, kRowsPerReport)
                                              : sourceHeight - done;
            jpeg_read_scanlines(&cinfo, job.RowPointers + slot,
                                JDIMENSION(std::min(room, sourceHeight - done)));
            ReportRows(job, int(cinfo.output_scanline));
        }
    } else {
        JSAMPROW row = job.RowBuffer;
        int y = 0; // next target row
        for (int sy = 0; sy < sourceHeight; ++sy) {
            jpeg_read_scanlines(&cinfo, &row, 1);
            if (job.SourceRows)
                (*job.SourceRows)(sy, row);
            for (; y < job.TargetHeight && SampleIndex(y, job.TargetHeight, sourceHeight) == sy;
                 ++y) {
                const int slot = job.RingRows > 0 ? y % job.RingRows : y;
                SampleRow(row, *job.Offsets, job.TargetRows + slot * job.TargetStride);
                if (job.RingRows > 0)
                    ReportRows(job, y + 1);
            }
            ReportRows(job, y);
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

// Pieces of a file read in pieces: for the header, which is read twice and
// most often lies in the first piece, a small one on the stack.
constexpr size_t kHeaderPiece = size_t(16) << 10;
constexpr size_t kDecodePiece = size_t(128) << 10;

// The job's data: in memory, or read in pieces into input.
void SetInput(TDecodeJob& job, const TJpegInput& data, uint8_t* input, size_t inputSize,
              const std::string& fileName) {
    if (data.Stream) {
        if (data.Stream->Size() == 0)
            ThrowJpeg(fileName, "the file is empty");
        job.Stream = data.Stream;
        job.Input = input;
        job.InputSize = inputSize;
        return;
    }
    if (data.Bytes->empty())
        ThrowJpeg(fileName, "the file is empty");
    job.Data = data.Bytes->data();
    job.Size = data.Bytes->size();
}

void Run(TDecodeJob& job, const std::string& fileName) {
    TJpegErrorManager errors;
    if (RunDecode(job, errors))
        return;
    if (job.Stream && job.Stream->Failed())
        job.Stream->ThrowFailure();
    ThrowJpeg(fileName, errors.Message);
}

} // namespace

TJpegSize ReadJpegHeader(const TJpegInput& data, const std::string& fileName) {
    TDecodeJob job;
    std::array<uint8_t, kHeaderPiece> input;
    SetInput(job, data, input.data(), input.size(), fileName);
    job.HeaderOnly = true;
    Run(job, fileName);
    if (job.Source.Width <= 0 || job.Source.Height <= 0)
        ThrowJpeg(fileName, "the header declares an empty picture");
    CheckDecodedSize(job.Source.Width, job.Source.Height, fileName);
    if (job.Source.CoefficientBytes > MaxDecodedBytes)
        ThrowJpeg(fileName, ("the decoder would need more than 2 GiB of memory for the " +
                             std::to_string(job.Source.Width) + " x " +
                             std::to_string(job.Source.Height) + " pixels of this progressive file")
                                .c_str());
    return job.Source;
}

void DecodeJpeg(const TJpegInput& data, const std::string& fileName, TBitmap& target, int width,
                int height, const TRowsDone& rowsDone, TJpegDecodeBuffers* buffers,
                const TSourceRows* sourceRows, int stripRows) {
    TDecodeJob job;
    job.SourceRows = sourceRows;
    if (rowsDone)
        job.RowsDone = &rowsDone;
    job.Source = ReadJpegHeader(data, fileName);
    if (data.Expected &&
        (job.Source.Width != data.Expected->Width || job.Source.Height != data.Expected->Height ||
         job.Source.CoefficientBytes != data.Expected->CoefficientBytes))
        ThrowJpeg(fileName, "the file changed while it was being read");
    TJpegDecodeBuffers ownBuffers;
    TJpegDecodeBuffers& rows = buffers ? *buffers : ownBuffers;
    if (data.Stream)
        rows.Input.resize(kDecodePiece);
    SetInput(job, data, rows.Input.data(), rows.Input.size(), fileName);
    if (stripRows > 0 && rowsDone && width > 0 && height > stripRows) {
        target.SetSize(width, stripRows);
        job.RingRows = stripRows;
    } else {
        target.SetSize(width, height);
    }
    job.TargetHeight = target.Empty() ? 0 : height;
    if (!target.Empty()) {
        job.TargetRows = target.ScanLine(0);
        job.TargetStride = target.BytesPerLine();
    }
    if (target.Width() == job.Source.Width && job.TargetHeight == job.Source.Height) {
        rows.RowTargets.resize(size_t(target.Height()));
        for (int y = 0; y < target.Height(); ++y)
            rows.RowTargets[size_t(y)] = job.TargetRows + y * job.TargetStride;
        job.RowPointers = rows.RowTargets.data();
    } else {
        SampleOffsets(target.Width(), job.Source.Width, rows.Offsets);
        rows.Row.resize(size_t(job.Source.Width) * 3);
        job.Offsets = &rows.Offsets;
        job.RowBuffer = rows.Row.data();
    }
    Run(job, fileName);
}

} // namespace zv
