// SPDX-License-Identifier: MIT
#include "image/uPhotograph.h"

#include "image/BWImage.h"
#include "image/ClassifiedRows.h"
#include "image/ImageLimits.h"
#include "image/PhotographLoader.h"
#include "image/Picture.h"
#include "image/RimRays.h"
#include "image/SampleClassifier.h"
#include "image/SkyClassifier.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/RowFollower.h"

#include <optional>

namespace zv {

namespace {

std::optional<TPicture::TKind> KindOf(const std::string& fileName) {
    const std::string extension = ExtractFileExt(fileName);
    for (const PhotographExtension& known : PhotographExtensions)
        if (SameTextAscii(extension, known.Extension))
            return known.Kind;
    return std::nullopt;
}

// The work on rows of a decoded image while the decode goes on: classifying
// them into the black/white image, and telling them to the caller's rows,
// black/white and colour.
// The rows' addresses are taken before the decode starts, so that the thread
// that does it never touches the bitmaps' objects while the decoder writes.
struct TRowWork {
    // source holds every row of a height of target's, or, when stripRows is
    // above 0, is the strip the decode passes them through.
    TRowWork(const TSkyClassifier* classifier, TBitmap& source, TBWImage& target,
             TDecodedRows* decodedRows, TClassifiedRows* classifiedRows, int stripRows = 0)
        : Classifier(classifier), DecodedRows(decodedRows),
          ClassifiedRows(classifiedRows), Source{source.Empty() ? nullptr : source.ScanLine(0),
                                                 source.BytesPerLine(), source.Width(),
                                                 stripRows > 0 ? target.Height() : source.Height(),
                                                 stripRows},
          Target(target.Empty() ? nullptr : target.Bits(0)),
          TargetStride(ptrdiff_t(target.BytesPerLine())) {}
    void operator()(int first, int count) const {
        if (Classifier) {
            // Each row one byte a pixel in a buffer of this thread that stays
            // in the cache, told as it is, then packed: the image itself is
            // written at one bit a pixel.
            uint8_t* const row = ClassifiedRowBuffer(Source.Width());
            for (int y = first; y < first + count; ++y) {
                Classifier->ClassifyRowToBytes(Source.ScanLine(y), row, Source.Width());
                if (ClassifiedRows)
                    ClassifiedRows->Row(y, row);
                PackBWRow(row, Target + ptrdiff_t(y) * TargetStride, Source.Width());
            }
        }
        if (DecodedRows)
            DecodedRows->Rows(first, count);
    }
    const TSkyClassifier* Classifier; // null: rows are not classified
    TDecodedRows* DecodedRows;
    TClassifiedRows* ClassifiedRows; // told each row once classified, or null
    TImageRows Source;
    uint8_t* Target;
    ptrdiff_t TargetStride;
};

// Rows of the strip a decode passes its colour rows through when nothing
// keeps them: a multiple of the decoder's groups, small enough for the
// cache; a follower's strip leaves it rows to fall behind by. The decode
// writes fewer than kRowsBetweenReports rows between two reports (DecodeJpeg).
constexpr int kStripRows = 32;
constexpr int kFollowedStripRows = 128;
constexpr int kRowsBetweenReports = 32;

// (size * percent) div 100, truncating toward zero, in 64 bits so that an
// absurd percent from a settings file cannot overflow; zero or less gives 0.
int64_t ReducedSize(int size, int percent) {
    const int64_t reduced = int64_t(size) * percent / 100;
    return reduced < 0 ? 0 : reduced;
}

} // namespace

const std::vector<PhotographExtension> PhotographExtensions = {
    {".jpg", TPicture::TKind::Jpeg},  {".jpeg", TPicture::TKind::Jpeg},
    {".jpe", TPicture::TKind::Jpeg},  {".bmp", TPicture::TKind::Bitmap},
    {".png", TPicture::TKind::Png},   {".tif", TPicture::TKind::Tiff},
    {".tiff", TPicture::TKind::Tiff}, {".nef", TPicture::TKind::Raw},
    {".cr2", TPicture::TKind::Raw},   {".cr3", TPicture::TKind::Raw},
    {".arw", TPicture::TKind::Raw},   {".dng", TPicture::TKind::Raw},
    {".pef", TPicture::TKind::Raw},   {".orf", TPicture::TKind::Raw},
    {".rw2", TPicture::TKind::Raw},   {".raf", TPicture::TKind::Raw},
};

bool IsPhotographFileName(const std::string& fileName) {
    return KindOf(fileName).has_value();
}

TPhotograph::TPhotograph()
    : ColorImage(std::make_unique<TBitmap>()), BWImage(std::make_unique<TBWImage>()),
      OutImage(std::make_unique<TBitmap>()), Scratch(std::make_unique<TBitmap>()) {}

TPhotograph::~TPhotograph() = default;

bool TPhotograph::HasPicture() const {
    return Picture && !Picture->Empty();
}

TCameraRecord TPhotograph::CameraRecord() const {
    return HasPicture() ? ReadCameraRecord(Picture->FileBytes()) : TCameraRecord();
}

void TPhotograph::Load(const std::string& fileName) {
    Load(fileName, Reduction);
}

void TPhotograph::Load(const std::string& fileName, int percent) {
    // The previous picture is gone whatever happens; its buffers take the
    // new file.
    std::unique_ptr<TPicture> spare = std::move(Picture);
    LoadInto(spare, fileName, percent, nullptr);
}

void TPhotograph::LoadInto(std::unique_ptr<TPicture>& spare, const std::string& fileName,
                           int percent, const TPhotographLoader* loader) {
    const std::optional<TPicture::TKind> kind = KindOf(fileName);
    if (!kind)
        throw EImageError("Invalid file <" + fileName + ">", fileName,
                          "not a photograph's file name");
    if (!spare)
        spare = std::make_unique<TPicture>();
    spare->SetReadJpegInPieces(loader && !loader->KeepFileBytes);
    const TPhotographLoader::TReserveMemory* reserve =
        loader && loader->Reserve ? &loader->Reserve : nullptr;
    // The file counts too, with the images kept from before, while it is
    // read; a BMP's pixels decoded from it take about as much again. A
    // worker that must wait for memory waits holding none of it.
    spare->LoadFromFile(fileName, *kind, RawReading, [&](int64_t fileBytes) {
        if (!reserve)
            return true;
        const int64_t pictureBytes = fileBytes * (*kind == TPicture::TKind::Bitmap ? 2 : 1);
        if ((*reserve)(PhotographBytes(ColorImage->Width(), ColorImage->Height(), pictureBytes)))
            return true;
        FreeBitmaps();
        return false;
    });
    // The picture is kept only once it decodes: a file that fails here would
    // fail again at every later change of the reduction.
    const int previous = Reduction;
    Reduction = percent;
    try {
        Reduce(*spare, loader);
    } catch (...) {
        Reduction = previous;
        throw;
    }
    Picture = std::move(spare);
    Follower = loader ? loader->Follower : nullptr;
    const bool classified = loader && loader->ClassifyWhileDecoding;
    BWDirty = !classified || Picture->HighPrecision();
}

void TPhotograph::ReadRawAs(TRawReading reading) {
    if (!IsRaw() || Picture->GetRawReading() == reading) {
        RawReading = reading;
        return;
    }
    const TRawReading previous = Picture->GetRawReading();
    Picture->SetRawReading(reading);
    try {
        Reduce(*Picture);
    } catch (...) {
        // The samples may be half drawn: the picture as it was, drawn again.
        Picture->SetRawReading(previous);
        Reduce(*Picture);
        throw;
    }
    RawReading = reading;
    BWDirty = true;
}

void TPhotograph::StartOver() {
    Picture.reset();
    BWDirty = false;
    Reduction = 50;
    BWParams = TBW_Info();
}

void TPhotograph::SetReduction(int percent) {
    if (percent == Reduction)
        return;
    Reduction = percent;
    BWDirty = true;
    if (HasPicture())
        Reduce(*Picture);
}

void TPhotograph::Reduce(const TPicture& picture, const TPhotographLoader* loader) {
    const TPhotographLoader::TReserveMemory* reserve =
        loader && loader->Reserve ? &loader->Reserve : nullptr;
    const bool classifyWhileDecoding = loader && loader->ClassifyWhileDecoding;
    const bool decodeInPlace = loader && loader->DecodeInPlace;
    TDecodedRows* const decodedRows = loader ? loader->DecodedRows : nullptr;
    TClassifiedRows* const classifiedRows =
        classifyWhileDecoding ? loader->ClassifiedRows : nullptr;
    TRowFollower* const rowFollower = loader ? loader->Follower : nullptr;
    const int64_t width = ReducedSize(picture.GetWidth(), Reduction);
    const int64_t height = ReducedSize(picture.GetHeight(), Reduction);
    // Every buffer counts against the limit, not only the decoded picture.
    // Both sizes are below 2^48, so the products cannot overflow.
    if (width > MaxDecodedBytes || height > MaxDecodedBytes ||
        width * height > MaxDecodedBytes / 3 ||
        PhotographBytes(width, height, picture.MemoryBytes()) > MaxDecodedBytes)
        throw EImageError("Cannot reduce \"" + picture.GetFileName() + "\" to " +
                          std::to_string(Reduction) + " %: the image of " + std::to_string(width) +
                          " x " + std::to_string(height) +
                          " pixels would need more than 2 GiB of memory");
    // Only a decode that passes every full-size row keeps the rays again.
    RimRaysValid = false;
    ColorKept = true;
    // A picture of more than 8 bits keeps its reduced samples for the rule.
    const int64_t sampleBytes =
        picture.HighPrecision() ? width * height * picture.GetSampleFormat().Channels * 2 : 0;
    if (reserve && !(*reserve)(PhotographBytes(width, height, picture.MemoryBytes() + sampleBytes)))
        FreeBitmaps();
    if (picture.HighPrecision()) {
        // Classified from the samples at the next request, not from the rows
        // drawn for the screen. A caller that reads no colour rows gets the
        // colour image's size alone, drawn only if it is asked for.
        if (loader && !loader->KeepColorImage) {
            picture.DrawSamples(int(width), int(height), Samples);
            ColorImage->SetSize(int(width), int(height));
            ColorKept = false;
        } else {
            picture.Draw(*Scratch, int(width), int(height), {}, &Samples);
            ColorImage->Swap(*Scratch);
        }
        BWDirty = true;
        return;
    }
    Samples.SetFormat({});
    // Decoded into the spare bitmap first (unless in place), so that a failure leaves the
    // images as they were. The pixels then change places with ColorImage,
    // which stays the same object for whoever holds ColorImageRef; nothing
    // draws on ColorImage, so the black/white image is classified from it
    // without a copy.
    TSourceRows keepRays;
    // Only JPEG and BMP pictures pass their full-size rows on (TSourceRows).
    const bool passesRows =
        picture.Kind() == TPicture::TKind::Jpeg || picture.Kind() == TPicture::TKind::Bitmap;
    if (KeepRimRays && passesRows &&
        (width != picture.GetWidth() || height != picture.GetHeight())) {
        if (!RimRays)
            RimRays = std::make_unique<TRimRays>();
        RimRays->Prepare(picture.GetWidth(), picture.GetHeight());
        keepRays = [rays = RimRays.get()](int y, const uint8_t* row) { rays->TakeRow(y, row); };
    }
    const TSourceRows* sourceRows = keepRays ? &keepRays : nullptr;
    TBitmap& target = decodeInPlace ? *ColorImage : *Scratch;
    if (!classifyWhileDecoding && !decodedRows) {
        picture.Draw(target, int(width), int(height), {}, nullptr, sourceRows);
        if (!decodeInPlace)
            ColorImage->Swap(*Scratch);
        RimRaysValid = sourceRows && RimRays->Complete();
        return;
    }
    if (classifyWhileDecoding) {
        BWImage->SetSize(int(width), int(height));
        ++BWVersion;
        if (classifiedRows)
            classifiedRows->Start(int(width), int(height), BWVersion);
    }
    target.SetSize(int(width), int(height)); // the decode keeps this size and its memory
    // Nothing reads the colour rows after the decode: they pass through a
    // strip that stays in the cache, and the colour image keeps its size
    // (what the mask and the full frame read of it) without a byte written,
    // so its pages are never touched. A follower reads from a longer strip,
    // the decode waiting only when it comes round to rows still unread.
    const int stripRows = rowFollower ? kFollowedStripRows : kStripRows;
    if (classifyWhileDecoding && !decodedRows && !sourceRows && loader && !loader->KeepColorImage &&
        picture.Kind() == TPicture::TKind::Jpeg && width > 0 && height > stripRows) {
        if (!Strip)
            Strip = std::make_unique<TBitmap>();
        Strip->SetSize(int(width), stripRows); // the size the decode gives it
        const TRowWork classify{&CurrentClassifier(), *Strip,   *BWImage, nullptr,
                                classifiedRows,       stripRows};
        if (rowFollower) {
            const TRowFollowerScope following(*rowFollower, classify);
            TRowFollower& follower = *rowFollower;
            const auto handOn = [&follower, stripRows](int first, int count) {
                follower.RowsReady(first + count);
                follower.WaitHandled(first + count + kRowsBetweenReports - stripRows);
            };
            picture.Draw(*Strip, int(width), int(height), handOn, nullptr, nullptr, stripRows);
        } else {
            picture.Draw(*Strip, int(width), int(height), classify, nullptr, nullptr, stripRows);
        }
        if (!decodeInPlace)
            ColorImage->Swap(*Scratch);
        ColorKept = false;
        BWDirty = false;
        return;
    }
    const TRowWork work{classifyWhileDecoding ? &CurrentClassifier() : nullptr, target, *BWImage,
                        decodedRows, classifiedRows};
    if (decodedRows)
        decodedRows->Start(work.Source);
    if (rowFollower) {
        const TRowFollowerScope following(*rowFollower, work);
        TRowFollower& follower = *rowFollower;
        picture.Draw(
            target, int(width), int(height),
            [&follower](int first, int count) { follower.RowsReady(first + count); }, nullptr,
            sourceRows);
    } else {
        picture.Draw(target, int(width), int(height), work, nullptr, sourceRows);
    }
    if (!decodeInPlace)
        ColorImage->Swap(*Scratch);
    if (classifyWhileDecoding)
        BWDirty = false;
    RimRaysValid = sourceRows && RimRays->Complete();
}

void TPhotograph::FreeBitmaps() {
    for (TBitmap* bitmap : {ColorImage.get(), Scratch.get(), OutImage.get()})
        bitmap->SetSize(0, 0);
    BWImage->SetSize(0, 0);
    ++BWVersion;
    Samples = TSampleImage();
    BWDirty = true;
}

TBitmap& TPhotograph::GetColorImage() {
    RestoreColorImage();
    OutImage->Assign(*ColorImage);
    return *OutImage;
}

TBitmap& TPhotograph::GetBWImage() {
    BuildBWImage();
    BWImage->ExpandInto(*OutImage);
    return *OutImage;
}

const TBWImage& TPhotograph::BWImageRef() {
    BuildBWImage();
    return *BWImage;
}

void TPhotograph::ApplyBWInfo(const TBW_Info& info) {
    BWDirty = true;
    BWParams.CopyFrom(info);
}

void TPhotograph::RestoreColorImage() {
    // Decoded again, whole: only a caller that said it reads no colour rows
    // after a load should ever get here.
    if (!ColorKept && HasPicture())
        Reduce(*Picture);
}

void TPhotograph::BuildBWImage() {
    if (!BWDirty)
        return;
    ++BWVersion;
    const TBusyScope busy(BusyIndicator);
    // A finer source is classified from its samples, which need no colour rows.
    if (HasPicture() && Picture->HighPrecision() && !Samples.Values.empty()) {
        const TSampleClassifier classifier(BWParams, Samples.Format.MaxValue,
                                           Samples.Format.Channels);
        BWImage->SetSize(Samples.Format.Width, Samples.Format.Height);
        uint8_t* row = ClassifiedRowBuffer(Samples.Format.Width);
        for (int y = 0; y < Samples.Format.Height; ++y) {
            classifier.ClassifyRowToBytes(Samples.Row(y), Samples.Format.Channels, row,
                                          Samples.Format.Width);
            BWImage->SetRow(y, row);
        }
        BWDirty = false;
        return;
    }
    RestoreColorImage();
    // Classified straight from the colour image: every pixel is overwritten,
    // so copying it first would change nothing.
    if (!Follower || ColorImage->Height() < 2) {
        ClassifyBW(*ColorImage, CurrentClassifier(), *BWImage);
        BWDirty = false;
        return;
    }
    // With a second thread at hand (idle once the decode is done), it takes
    // the lower half of the rows.
    BWImage->SetSize(ColorImage->Width(), ColorImage->Height());
    const int half = ColorImage->Height() / 2;
    const TRowWork work{&CurrentClassifier(), *ColorImage, *BWImage, nullptr, nullptr};
    const auto lowerHalf = [&work, half](int first, int count) { work(half + first, count); };
    {
        const TRowFollowerScope following(*Follower, lowerHalf);
        Follower->RowsReady(ColorImage->Height() - half);
        work(0, half);
    }
    BWDirty = false;
}

const TSkyClassifier& TPhotograph::CurrentClassifier() {
    if (!Classifier)
        Classifier = std::make_unique<TSkyClassifier>(BWParams);
    else
        Classifier->SetParams(BWParams);
    return *Classifier;
}

} // namespace zv
