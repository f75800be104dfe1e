// SPDX-License-Identifier: MIT
#include "image/uPicture.h"

#include "image/BmpReader.h"
#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/PointSampling.h"

namespace zv {

TPicture::TPicture(TKind kind) : PictureKind(kind) {}

TPicture::~TPicture() = default;

// The fields are set only after the header or pixels have been read, so a throw from either leaves
// the picture as it was, and a new one still Empty.
void TPicture::LoadFromFile(const std::string& fileName) {
    std::vector<uint8_t> data = ReadFileBytes(fileName);
    if (PictureKind == TKind::Jpeg) {
        const TJpegSize size = ReadJpegHeader(data, fileName);
        // Moved only after the header has been read from it; Draw decodes from these bytes each
        // time.
        JpegData = std::move(data);
        Width = size.Width;
        Height = size.Height;
        // The last term is one full-width row at three bytes a pixel: 12,000 bytes for a width of
        // 4000.
        Bytes = int64_t(JpegData.size()) + size.CoefficientBytes + int64_t(Width) * 3;
    } else {
        auto decoded = std::make_unique<TBitmap>();
        DecodeBmp(data, fileName, *decoded);
        Width = decoded->Width();
        Height = decoded->Height();
        // The file's bytes go when this function returns, so only the pixels count.
        Bytes = TBitmap::BytesFor(Width, Height);
        Decoded = std::move(decoded);
    }
    FileName = fileName;
}

void TPicture::Draw(TBitmap& target, int width, int height,
                    const std::function<void(int firstRow, int count)>& rowsDone) const {
    if (Empty()) {
        target.SetSize(0, 0);
        return;
    }
    if (PictureKind == TKind::Jpeg) {
        DecodeJpeg(JpegData, FileName, target, width, height, rowsDone);
        return;
    }
    if (width == Width && height == Height) {
        target.Assign(*Decoded);
    } else {
        target.SetSize(width, height);
        // A zero size ends here, without a call to rowsDone.
        if (target.Empty())
            return;
        // The column offsets depend only on the widths, so one table serves every row.
        const std::vector<int64_t> offsets = SampleOffsets(width, Width);
        for (int y = 0; y < height; ++y)
            SampleRow(Decoded->ScanLine(SampleIndex(y, height, Height)), offsets,
                      target.ScanLine(y));
    }
    // Unlike a JPEG, whose decoder is handed rowsDone, a BMP reports its rows in one call once all
    // are written.
    if (rowsDone && !target.Empty())
        rowsDone(0, target.Height());
}

} // namespace zv
