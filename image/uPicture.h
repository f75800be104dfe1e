// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// The photograph's file as read. A JPEG picture keeps the compressed bytes
// and decodes them again for every new reduction, so the full-size image
// never has to stay in memory; a BMP picture is decoded once when read.
class TPicture {
public:
    enum class TKind { Jpeg, Bitmap };

    explicit TPicture(TKind kind);
    ~TPicture();

    TKind Kind() const { return PictureKind; }
    // Reads the whole file and its header (a BMP entirely). Throws
    // EInOutError or EImageError naming the file; the picture then stays empty.
    void LoadFromFile(const std::string& fileName);
    bool Empty() const { return Width == 0; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    const std::string& GetFileName() const { return FileName; }
    // Bytes held for the picture and for decoding it: the file as read, the
    // decoder's coefficient buffers and its row; a BMP's decoded pixels.
    int64_t MemoryBytes() const { return Bytes; }

    // Fills target, resized to width x height, with the picture point
    // sampled to that size (the picture itself when the size is its own).
    // Throws EImageError when the JPEG data fails to decode. rowsDone is told
    // the target's rows as they are complete (JpegReader's TRowsDone).
    void Draw(TBitmap& target, int width, int height,
              const std::function<void(int firstRow, int count)>& rowsDone = {}) const;

private:
    TKind PictureKind;
    std::string FileName;
    int Width = 0;
    int Height = 0;
    int64_t Bytes = 0;
    std::vector<uint8_t> JpegData;
    std::unique_ptr<TBitmap> Decoded; // a BMP's pixels
};

} // namespace zv
