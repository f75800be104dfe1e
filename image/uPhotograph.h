// SPDX-License-Identifier: MIT
#pragma once

#include "image/BWImage.h"
#include "image/CameraRecord.h"
#include "image/DecodedRows.h"
#include "image/Picture.h"
#include "image/RawReader.h"
#include "image/SampleRows.h"
#include "image/uBW_Info.h"
#include "platform/Bitmap.h"
#include "platform/BusyIndicator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TRimRays;          // what the circle fit reads of the full-size rows
class TPhotographLoader; // loads photograph after photograph in a batch's way
class TRowFollower;      // a second thread for work on rows as they are decoded
class TSkyClassifier;    // the black/white rule as a table

// The extensions of the files a photograph reads, and the kind each is read as.
struct PhotographExtension {
    const char* Extension;
    TPicture::TKind Kind;
};
extern const std::vector<PhotographExtension> PhotographExtensions;

// Whether a photograph reads the file: its extension (the text from the last
// full stop after the last '/') is one of PhotographExtensions, ignoring the
// case of the ASCII letters only.
bool IsPhotographFileName(const std::string& fileName);

// The photograph under analysis: the picture as read, the reduced colour image
// (point sampled to Reduction percent) and the black/white image classified
// from it. Image coordinates everywhere are pixels of the reduced image.
class TPhotograph {
public:
    TPhotograph();
    ~TPhotograph();
    TPhotograph(const TPhotograph&) = delete;
    TPhotograph& operator=(const TPhotograph&) = delete;

    // Reads a photograph's file (IsPhotographFileName).
    // Any other extension throws EImageError "Invalid file <path>" (the
    // window refuses such names before it gets here). Read and decode errors
    // throw EImageError/EInOutError with the path and the reason; the reduced
    // and black/white images then keep the previous photograph's content.
    void Load(const std::string& fileName);

    // Load followed by SetReduction(percent), decoding only at percent. On a
    // read or decode error the reduction stays as it was, as it does there.
    // TPhotographLoader loads photograph after photograph in a batch's way.
    void Load(const std::string& fileName, int percent);
    // Sets the reduction percent; does nothing when it is the current one.
    void SetReduction(int percent);
    int GetReduction() const { return Reduction; }

    // The working copy (OutImage) filled with the reduced colour image. The
    // same bitmap is returned by both getters; each call refills it.
    TBitmap& GetColorImage();
    // The working copy filled with the black/white image, rebuilt first if stale.
    TBitmap& GetBWImage();
    // Copies the parameters and marks the black/white image stale.
    void ApplyBWInfo(const TBW_Info& info);

    // Read-only views of the stored images, for code that only reads them
    // (sampling, sun penetration) and need not pay for the working copy.
    // After a load that keeps no colour rows (TPhotographLoader::
    // SetKeepColorImage) the colour image has its size but no content.
    const TBitmap& ColorImageRef() const { return *ColorImage; }
    // The black/white image, rebuilt first if stale, one bit a pixel
    // (GetBWImage gives it in 24 bits).
    const TBWImage& BWImageRef();
    bool IsBWDirty() const { return BWDirty; }
    // A number that changes whenever the black/white image is made again, so
    // that what was taken from its rows (TClassifiedRows) can be known current.
    uint64_t BWImageVersion() const { return BWVersion; }
    bool HasPicture() const;
    // How camera raw files are read from the next Load on.
    void SetRawReading(TRawReading reading) { RawReading = reading; }
    // That, and the current picture, when it is a raw file's, read that way
    // at once from the bytes read at its Load, at the current reduction;
    // the parameters and everything else stay. On an error (EImageError)
    // the photograph and its reading stay as they were.
    void ReadRawAs(TRawReading reading);
    // Whether the current picture is a camera raw file's.
    bool IsRaw() const { return HasPicture() && Picture->Kind() == TPicture::TKind::Raw; }
    TRawReading GetRawReading() const { return RawReading; }
    // The reduced samples on their own scale when the picture has more than
    // 8 bits per sample (the black/white rule reads them), else empty.
    const TSampleImage& HighPrecisionSamples() const { return Samples; }
    // Whether the current picture's samples are linear in the light
    // (TPicture::Linear): an automatic threshold takes no gamma on them.
    bool IsLinear() const { return HasPicture() && Picture->Linear(); }
    // What the camera recorded in the current picture's file, read from the
    // bytes the picture keeps (none for a BMP or before a picture is read).
    TCameraRecord CameraRecord() const;
    // Told when the black/white image is being rebuilt; may be empty.
    void SetBusyIndicator(TBusyIndicator indicator) { BusyIndicator = std::move(indicator); }

    // Whether later decodes below 100 % keep what the image circle fit
    // needs of the full-size rows (TRimRays): for a window that fits the
    // circle on request and finds a rim the reduced image blurs.
    void SetKeepRimRays(bool keep) { KeepRimRays = keep; }
    // What the last decode kept of the full-size rows, or nothing (kept off,
    // the decode at full size, or failed).
    const TRimRays* FullSizeRimRays() const { return RimRaysValid ? RimRays.get() : nullptr; }

    // Back to the state of a new photograph, keeping the bitmaps' memory for
    // a caller that loads the next photograph at once (their content stays
    // until that load replaces it); TPhotographLoader::StartOver keeps the
    // picture's too.
    void StartOver();

private:
    friend class TPhotographLoader;
    // Load reading into spare (a picture kept for its buffers, or none), in
    // loader's way when one is given.
    void LoadInto(std::unique_ptr<TPicture>& spare, const std::string& fileName, int percent,
                  const TPhotographLoader* loader);
    // Replaces ColorImage by picture at the current reduction.
    void Reduce(const TPicture& picture, const TPhotographLoader* loader = nullptr);
    void FreeBitmaps();
    // Fills the colour image again when the last load kept no colour rows.
    void RestoreColorImage();
    void BuildBWImage();
    // The kept classifier, set to BWParams.
    const TSkyClassifier& CurrentClassifier();

    std::unique_ptr<TPicture> Picture;
    std::unique_ptr<TBitmap> ColorImage;
    std::unique_ptr<TBWImage> BWImage;
    std::unique_ptr<TBitmap> OutImage;
    bool BWDirty = false;
    uint64_t BWVersion = 0;
    // The follower of the loader that loaded the picture, if any: it also
    // takes half of a classification after the decode.
    TRowFollower* Follower = nullptr;
    // Kept for the next classification, during a decode or after it, so that
    // its table is rebuilt only when the parameters change, in the same memory.
    std::unique_ptr<TSkyClassifier> Classifier;
    int Reduction = 50;
    TBW_Info BWParams;
    // Spare for the next reduced image, decoded here before it replaces
    // ColorImage so that a failed decode leaves the images intact. It keeps
    // the previous image's memory, reused when the next one has its size.
    std::unique_ptr<TBitmap> Scratch;
    // The rows of a decode whose colour rows are not kept (TPhotographLoader::
    // SetKeepColorImage), and whether ColorImage holds the last decode's rows.
    std::unique_ptr<TBitmap> Strip;
    bool ColorKept = true;
    TBusyIndicator BusyIndicator;
    TRawReading RawReading = TRawReading::LinearBlue;
    TSampleImage Samples;
    bool KeepRimRays = false;
    bool RimRaysValid = false;
    std::unique_ptr<TRimRays> RimRays;
};

} // namespace zv
