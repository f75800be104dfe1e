// SPDX-License-Identifier: MIT
#include "image/PngReader.h"

#include "image/ImageLimits.h"
#include "platform/Errors.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

namespace zv {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& problem) {
    throw EImageError("Cannot read the PNG picture \"" + fileName + "\": " + problem, fileName,
                      problem);
}

// libpng reports errors by longjmp; the reason is kept here, and nothing
// with a destructor lives in the frames that the jump leaves.
struct TPngSource {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t At = 0;
    char Reason[200] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (source->Size - source->At < count)
        png_error(png, "the file ends before the picture does");
    std::memcpy(out, source->Data + source->At, count);
    source->At += count;
}

void OnError(png_structp png, png_const_charp message) {
    auto* source = static_cast<TPngSource*>(png_get_error_ptr(png));
    std::strncpy(source->Reason, message, sizeof source->Reason - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The reader with the transformations that give 8 or 16-bit grey or RGB
// samples in host order, alpha dropped; the caller reads the header first.
struct TPngReader {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    TPngSource Source;

    TPngReader(const std::vector<uint8_t>& data) {
        Source.Data = data.data();
        Source.Size = data.size();
        Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Source, OnError, OnWarning);
        if (Png != nullptr)
            Info = png_create_info_struct(Png);
    }
    ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;
};

// The header and the transformations; false with Source.Reason on an error.
bool ReadHeader(TPngReader& reader, TSampleFormat& format, int& passes) {
    png_structp png = reader.Png;
    png_infop info = reader.Info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader.Source, ReadBytes);
    // A chunk of text or a colour profile is never worth more than this.
    png_set_chunk_malloc_max(png, 8 << 20);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    if (bitDepth == 16 && std::endian::native == std::endian::little)
        png_set_swap(png);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    format.Width = int(png_get_image_width(png, info));
    format.Height = int(png_get_image_height(png, info));
    format.Channels = png_get_channels(png, info);
    format.MaxValue = png_get_bit_depth(png, info) == 16 ? 65535 : 255;
    return true;
}

// Decodes every row into rows (Height rows of rowBytes each when passes > 1,
// one row otherwise) and hands each finished row to emit.
template <typename TEmit>
bool ReadRows(TPngReader& reader, int height, int passes, std::vector<png_bytep>& rows,
              TEmit& emit) {
    if (setjmp(png_jmpbuf(reader.Png)))
        return false;
    if (passes > 1) {
        png_read_image(reader.Png, rows.data());
        for (int y = 0; y < height; ++y)
            emit(y, rows[size_t(y)]);
    } else {
        for (int y = 0; y < height; ++y) {
            png_read_row(reader.Png, rows[0], nullptr);
            emit(y, rows[0]);
        }
    }
    png_read_end(reader.Png, nullptr);
    return true;
}

TSampleFormat CheckedHeader(TPngReader& reader, const std::string& fileName, int& passes) {
    if (reader.Info == nullptr)
        Fail(fileName, "out of memory");
    if (reader.Source.Size < 8 || png_sig_cmp(reader.Source.Data, 0, 8) != 0)
        Fail(fileName, "Not a PNG file");
    TSampleFormat format;
    if (!ReadHeader(reader, format, passes))
        Fail(fileName, reader.Source.Reason);
    CheckDecodedSize(format.Width, format.Height, fileName);
    return format;
}

} // namespace

TSampleFormat ReadPngFormat(const std::vector<uint8_t>& data, const std::string& fileName) {
    TPngReader reader(data);
    int passes = 1;
    return CheckedHeader(reader, fileName, passes);
}

void DecodePng(const std::vector<uint8_t>& data, const std::string& fileName,
               const TSampleRowSink& sink) {
    TPngReader reader(data);
    int passes = 1;
    const TSampleFormat format = CheckedHeader(reader, fileName, passes);
    const size_t samplesPerRow = size_t(format.Width) * size_t(format.Channels);
    const size_t bytesPerSample = format.MaxValue == 65535 ? 2 : 1;
    const size_t rowBytes = samplesPerRow * bytesPerSample;
    const size_t bufferRows = passes > 1 ? size_t(format.Height) : 1;
    // Held as 16-bit samples, which libpng writes bytewise: a 16-bit row
    // goes to the sink as it is.
    std::vector<uint16_t> buffer((rowBytes * bufferRows + 1) / 2);
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    std::vector<png_bytep> rows(bufferRows);
    for (size_t i = 0; i < bufferRows; ++i)
        rows[i] = bytes + i * rowBytes;
    std::vector<uint16_t> samples(bytesPerSample == 2 ? 0 : samplesPerRow);
    auto emit = [&](int y, const uint8_t* row) {
        if (bytesPerSample == 2) {
            sink(y, buffer.data() + (row - bytes) / 2);
            return;
        }
        for (size_t i = 0; i < samplesPerRow; ++i)
            samples[i] = row[i];
        sink(y, samples.data());
    };
    if (!ReadRows(reader, format.Height, passes, rows, emit))
        Fail(fileName, reader.Source.Reason);
}

} // namespace zv
