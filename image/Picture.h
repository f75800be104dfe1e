// SPDX-License-Identifier: MIT
#pragma once

#include "image/FileBytes.h"
#include "image/JpegReader.h"
#include "image/RawReader.h"
#include "image/SamplePicture.h"
#include "image/SampleRows.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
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
    // Png, Tiff and Raw keep their samples on their own scale (SampleFormat).
    enum class TKind { Jpeg, Bitmap, Png, Tiff, Raw };

    TPicture();
    ~TPicture();

    TKind Kind() const { return PictureKind; }
    // Reads the whole file of that kind and its header (a BMP entirely),
    // replacing what the picture held. Throws EInOutError or EImageError
    // naming the file; the picture is then empty. beforeRead is told the
    // file's size before it is read (ReadFileBytes); when it returns false,
    // the picture's buffers are let go first rather than reused.
    void LoadFromFile(const std::string& fileName, TKind kind,
                      TRawReading raw = TRawReading::LinearBlue,
                      const std::function<bool(int64_t size)>& beforeRead = {});
    // Whether the loads from the next on read a JPEG file in pieces as it is
    // decoded, holding the file open instead of its bytes: FileBytes is then
    // empty for a JPEG picture.
    void SetReadJpegInPieces(bool inPieces) { JpegInPieces = inPieces; }
    bool Empty() const { return Width == 0; }
    // A raw picture read again from the bytes it keeps, the way reading
    // says, for the draws after it; the picture stays as it was when the
    // file cannot be read that way (EImageError). Other kinds ignore it.
    void SetRawReading(TRawReading reading);
    TRawReading GetRawReading() const { return RawReading; }
    // Whether the samples have more than 8 bits, so that the black/white rule
    // must read them rather than the 8-bit colour image drawn for the screen.
    bool HighPrecision() const { return SampleFormat.MaxValue > 255; }
    // Whether the samples are linear in the light (a raw file read as its
    // blue photosites), with no tone curve to take back.
    bool Linear() const {
        return PictureKind == TKind::Raw && RawReading == TRawReading::LinearBlue;
    }
    // The samples' channels and scale (MaxValue 255 for JPEG and BMP).
    const TSampleFormat& GetSampleFormat() const { return SampleFormat; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    const std::string& GetFileName() const { return FileName; }
    // Bytes held for the picture and for decoding it: the file as read, the
    // decoder's coefficient buffers and its row; a BMP's decoded pixels.
    int64_t MemoryBytes() const { return Bytes; }
    // The file's bytes as read (empty for a BMP, whose pixels are all it
    // keeps, and for a JPEG read in pieces), for what the camera recorded
    // beside the picture.
    const std::vector<uint8_t>& FileBytes() const { return FileData; }

    // Fills target, resized to width x height, with the picture point
    // sampled to that size (the picture itself when the size is its own).
    // Throws EImageError when the JPEG data fails to decode. rowsDone is told
    // the target's rows as they are complete (TRowsDone). Not
    // for two threads at once on one picture: they share its row tables.
    // samples, when given, takes the point-sampled samples on their own
    // scale (PNG, TIFF and raw pictures; the others leave it empty).
    // sourceRows, when given and the size is not the picture's own, is told
    // every full-size row of a JPEG or BMP picture (TSourceRows). stripRows
    // is for a JPEG picture only: target is then a strip of rows that
    // rowsDone reads before they are written over (DecodeJpeg).
    void Draw(TBitmap& target, int width, int height, const TRowsDone& rowsDone = {},
              TSampleImage* samples = nullptr, const TSourceRows* sourceRows = nullptr,
              int stripRows = 0) const;
    // Draw's samples of a high-precision picture alone, with no 8-bit
    // picture for the screen (for any other picture, samples are left empty).
    void DrawSamples(int width, int height, TSampleImage& samples) const;

private:
    TKind PictureKind = TKind::Jpeg;
    std::string FileName;
    int Width = 0;
    int Height = 0;
    int64_t Bytes = 0;
    TRawReading RawReading = TRawReading::LinearBlue;
    TSampleFormat SampleFormat;
    std::vector<uint8_t> FileData; // the compressed bytes of all but a BMP
    bool JpegInPieces = false;
    // Or a JPEG file held open instead; reading it moves only its position.
    mutable TFileStream JpegFile;
    TJpegSize JpegHeader; // as it was when the file was opened
    TBitmap Decoded;      // a BMP's pixels
    // Drawing changes nothing the picture shows, only these tables' content.
    mutable TJpegDecodeBuffers DrawBuffers;
    // A PNG, TIFF or raw picture's: the raw converter opened when the file
    // was read, so that the first draw unpacks it without opening it again.
    mutable TSampleDrawBuffers SampleBuffers;
};

} // namespace zv
