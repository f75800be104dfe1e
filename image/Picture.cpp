// SPDX-License-Identifier: MIT
#include "image/Picture.h"

#include "image/BmpReader.h"
#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/PointSampling.h"
#include "image/SamplePicture.h"

namespace zv {

namespace {

// Every kind but Png and Tiff comes out as Raw, Jpeg and Bitmap included, so callers rule those
// two out first.
TSampleFileKind SampleKind(TPicture::TKind kind) {
    return kind == TPicture::TKind::Png    ? TSampleFileKind::Png
           : kind == TPicture::TKind::Tiff ? TSampleFileKind::Tiff
                                           : TSampleFileKind::Raw;
}

} // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

// Width stays 0 until a reader has accepted the header, or for a BMP the whole file, so an
// exception from a reader leaves Empty() true whatever the buffers hold by then.
void TPicture::LoadFromFile(const std::string& fileName, TKind kind, TRawReading raw,
                            const std::function<bool(int64_t size)>& beforeRead) {
    // Empty until the file is read and its header accepted.
    Width = 0;
    Height = 0;
    Bytes = 0;
    FileName.clear();
    PictureKind = kind;
    RawReading = raw;
    // JPEG and BMP pictures keep this format. Without the reset, HighPrecision would still answer
    // for a 16-bit picture loaded before.
    SampleFormat = TSampleFormat{0, 0, 3, 255};
    if (kind != TKind::Bitmap)
        Decoded.SetSize(0, 0); // a BMP's pixels from before
    SampleBuffers.Raw.Close(); // it reads the file's bytes in place
    JpegFile.Close();
    // Passed to the file readers as their question before reading: true keeps the buffers for
    // reuse, false comes back only after they are let go.
    const auto reserve = [&](int64_t size) {
        if (!beforeRead || beforeRead(size))
            return true;
        Decoded.SetSize(0, 0);
        // New objects are assigned because clear() would keep a vector's capacity.
        DrawBuffers = TJpegDecodeBuffers();
        SampleBuffers.Columns = std::vector<int>();
        FileData = std::vector<uint8_t>();
        return false;
    };
    if (kind == TKind::Jpeg && JpegInPieces) {
        // Bytes left by an earlier whole-file load go, since FileBytes must be empty for a picture
        // read in pieces.
        FileData = std::vector<uint8_t>();
        JpegFile.Open(fileName, reserve);
        try {
            JpegHeader = ReadJpegHeader(JpegFile, fileName);
        } catch (...) {
            // An empty picture must not go on holding the file open.
            JpegFile.Close();
            throw;
        }
        Width = JpegHeader.Width;
        Height = JpegHeader.Height;
        // Counted as if held, as the decode may hold as much at worst.
        Bytes = JpegFile.Size() + JpegHeader.CoefficientBytes + int64_t(Width) * 3;
        FileName = fileName;
        return;
    }
    ReadFileBytes(fileName, FileData, reserve);
    if (kind == TKind::Png || kind == TKind::Tiff || kind == TKind::Raw) {
        SampleFormat = ReadSampleFormat(SampleKind(kind), FileData, fileName, raw, SampleBuffers);
        Width = SampleFormat.Width;
        Height = SampleFormat.Height;
        Bytes = int64_t(FileData.size()) + SampleDecodeBytes(SampleKind(kind), SampleFormat, raw);
    } else if (kind == TKind::Jpeg) {
        const TJpegSize size = ReadJpegHeader(FileData, fileName);
        Width = size.Width;
        Height = size.Height;
        // The last term is one decoded row of 3 bytes a pixel: a width of 4000 adds 12000 bytes.
        Bytes = int64_t(FileData.size()) + size.CoefficientBytes + int64_t(Width) * 3;
    } else {
        // The file's bytes are let go once decoded, as its pixels are all
        // the picture counts for a BMP.
        DecodeBmp(FileData, fileName, Decoded);
        FileData = std::vector<uint8_t>();
        Width = Decoded.Width();
        Height = Decoded.Height();
        Bytes = TBitmap::BytesFor(Width, Height);
    }
    FileName = fileName;
}

void TPicture::SetRawReading(TRawReading reading) {
    if (PictureKind != TKind::Raw || Empty() || reading == RawReading)
        return;
    // Read into a local first: if this throws, the reading, format and byte count still belong
    // together. Width and Height need no update, as both readings take their size from the same
    // sensor fields.
    const TSampleFormat format =
        ReadSampleFormat(TSampleFileKind::Raw, FileData, FileName, reading, SampleBuffers);
    RawReading = reading;
    SampleFormat = format;
    Bytes = int64_t(FileData.size()) + SampleDecodeBytes(TSampleFileKind::Raw, format, reading);
}

void TPicture::DrawSamples(int width, int height, TSampleImage& samples) const {
    // Only PNG, TIFF and raw headers can raise MaxValue above 255, so SampleKind is not given a
    // JPEG or BMP below.
    if (Empty() || !HighPrecision()) {
        samples.SetFormat({0, 0, SampleFormat.Channels, SampleFormat.MaxValue});
        return;
    }
    DrawSamplePicture(SampleKind(PictureKind), FileData, FileName, RawReading, SampleFormat,
                      nullptr, width, height, &samples, SampleBuffers);
}

void TPicture::Draw(TBitmap& target, int width, int height, const TRowsDone& rowsDone,
                    TSampleImage* samples, const TSourceRows* sourceRows, int stripRows) const {
    const bool sampled =
        PictureKind == TKind::Png || PictureKind == TKind::Tiff || PictureKind == TKind::Raw;
    // A sample picture's draw gives the samples their size itself: emptied
    // first, they would be zeroed whole before every draw.
    if (samples && (Empty() || !sampled))
        samples->SetFormat({0, 0, SampleFormat.Channels, SampleFormat.MaxValue});
    if (Empty()) {
        target.SetSize(0, 0);
        return;
    }
    if (sampled) {
        DrawSamplePicture(SampleKind(PictureKind), FileData, FileName, RawReading, SampleFormat,
                          &target, width, height, samples, SampleBuffers, rowsDone);
        return;
    }
    // JpegFile is open only after a load in pieces; otherwise the bytes in FileData are decoded.
    if (PictureKind == TKind::Jpeg) {
        // A file read again as it is decoded must still be the picture whose
        // size the memory was reserved for.
        DecodeJpeg(JpegFile.IsOpen() ? TJpegInput(JpegFile, &JpegHeader) : TJpegInput(FileData),
                   FileName, target, width, height, rowsDone, &DrawBuffers, sourceRows, stripRows);
        return;
    }
    // At the picture's own size sourceRows is told nothing, as target then has those same rows.
    if (width == Width && height == Height) {
        target.Assign(Decoded);
    } else {
        target.SetSize(width, height);
        // A target without pixels ends the draw before sourceRows or rowsDone hears of any row.
        if (target.Empty())
            return;
        std::vector<int64_t>& offsets = DrawBuffers.Offsets;
        // The column table is worked out once and serves every row.
        SampleOffsets(width, Width, offsets);
        // Reducing 1000 rows to 250, target row 1 takes source row 1 * 1000 / 250 = 4.
        for (int y = 0; y < height; ++y)
            SampleRow(Decoded.ScanLine(SampleIndex(y, height, Height)), offsets,
                      target.ScanLine(y));
        // Every full-size row is told, not just the sampled ones, once target is filled and before
        // rowsDone.
        if (sourceRows)
            for (int y = 0; y < Height; ++y)
                (*sourceRows)(y, Decoded.ScanLine(y));
    }
    // A BMP has no row-by-row decode here, so its rows are reported as one range.
    if (rowsDone && !target.Empty())
        rowsDone(0, target.Height());
}

} // namespace zv
