// SPDX-License-Identifier: MIT
#pragma once

#include "image/JpegReader.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The photograph's file as read. A JPEG picture keeps the compressed bytes
// and decodes them again for every new reduction, so the full-size image
// never has to stay in memory; a BMP picture is decoded once when read.
// One picture can be loaded again with file after file: its buffers keep
// their memory, grown only for a larger file or picture than before.
class TPicture {
public:
    enum class TKind { Jpeg, Bitmap };

    TPicture();
    ~TPicture();

    TKind Kind() const { return PictureKind; }
    // Reads the whole file of that kind and its header (a BMP entirely),
    // replacing what the picture held. Throws EInOutError or EImageError
    // naming the file; the picture is then empty.
    void LoadFromFile(const std::string& fileName, TKind kind);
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
    // the target's rows as they are complete (TRowsDone). Not
    // for two threads at once on one picture: they share its row tables.
    void Draw(TBitmap& target, int width, int height, const TRowsDone& rowsDone = {}) const;

private:
    TKind PictureKind = TKind::Jpeg;
    std::string FileName;
    int Width = 0;
    int Height = 0;
    int64_t Bytes = 0;
    std::vector<uint8_t> FileData; // a JPEG's compressed bytes
    TBitmap Decoded;               // a BMP's pixels
    // Drawing changes nothing the picture shows, only these tables' content.
    mutable TJpegDecodeBuffers DrawBuffers;
};

} // namespace zv
