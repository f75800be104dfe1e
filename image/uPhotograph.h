#pragma once

#include "image/uBW_Info.h"
#include "platform/Bitmap.h"
#include "platform/BusyIndicator.h"

#include <memory>
#include <string>

namespace zv {

class TPicture; // the file as read (compressed JPEG bytes or a decoded BMP)

// Whether a photograph reads the file: its extension (the text from the last
// full stop after the last '/') is ".jpg" or ".bmp", ignoring the case of the
// ASCII letters only.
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

    // Reads a ".jpg" or ".bmp" file (extension compared ignoring ASCII case).
    // Any other extension throws EImageError "Invalid file <path>" (the
    // window refuses such names before it gets here). Read and decode errors
    // throw EImageError/EInOutError with the path and the reason; the reduced
    // and black/white images then keep the previous photograph's content.
    void Load(const std::string& fileName);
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
    const TBitmap& ColorImageRef() const { return *ColorImage; }
    // The black/white image, rebuilt first if stale.
    const TBitmap& BWImageRef();
    bool IsBWDirty() const { return BWDirty; }
    bool HasPicture() const;
    // Told when the black/white image is being rebuilt; may be empty.
    void SetBusyIndicator(TBusyIndicator indicator) { BusyIndicator = std::move(indicator); }

private:
    // Replaces ColorImage and BWSource by picture at the current reduction.
    void Reduce(const TPicture& picture);
    void BuildBWImage();

    std::unique_ptr<TPicture> Picture;
    std::unique_ptr<TBitmap> ColorImage;
    std::unique_ptr<TBitmap> BWImage;
    std::unique_ptr<TBitmap> BWSource;
    std::unique_ptr<TBitmap> OutImage;
    bool BWDirty = false;
    int Reduction = 50;
    TBW_Info BWParams;
    // Spare for the next reduced image, decoded here before it replaces
    // BWSource so that a failed decode leaves both images intact.
    std::unique_ptr<TBitmap> Scratch;
    TBusyIndicator BusyIndicator;
};

} // namespace zv
