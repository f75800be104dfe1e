// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

// The rows of a 24-bit image by address, taken before a decode writes them,
// so that a thread that reads finished rows never touches the bitmap object
// the decoder writes through.
struct TImageRows {
    const uint8_t* First = nullptr; // row 0
    ptrdiff_t Stride = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
    // Rows held at once when the rows pass through a strip (row y is the
    // strip's row y % StripRows); 0 when the image holds every row.
    int StripRows = 0;

    int Width() const { return ImageWidth; }
    int Height() const { return ImageHeight; }
    const uint8_t* ScanLine(int y) const {
        return First + ptrdiff_t(StripRows > 0 ? y % StripRows : y) * Stride;
    }
};

// Told the rows of a photograph's colour image as its decode completes them:
// work that is cheapest while those rows are fresh, done on the decode's
// second thread when it has one. Neither call may throw.
class TDecodedRows {
public:
    // A decode of image starts; Rows follows for every row, in order, unless
    // the decode fails.
    virtual void Start(const TImageRows& image) = 0;
    virtual void Rows(int first, int count) = 0;

protected:
    ~TDecodedRows() = default;
};

} // namespace zv
