// SPDX-License-Identifier: MIT
#include "image/RawReader.h"

#include "image/ImageLimits.h"
#include "platform/Errors.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <memory>

namespace zv {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& problem) {
    throw EImageError("Cannot read the raw picture \"" + fileName + "\": " + problem, fileName,
                      problem);
}

void Check(int code, const std::string& fileName) {
    if (code != LIBRAW_SUCCESS)
        Fail(fileName, libraw_strerror(code));
}

// The output choices of a development, set before every file so that a
// converter kept from file to file reads each one alike.
void SetDevelopment(LibRaw& raw) {
    libraw_output_params_t& p = raw.imgdata.params;
    p.output_bps = 16;
    p.use_camera_wb = 1;
    p.user_flip = 0; // the photograph as the sensor saw it
}

// Offsets (0 or 1) of the blue photosite inside every 2 x 2 block, or false
// when the pattern repeats otherwise or holds no blue.
bool FindBlue(LibRaw& raw, int& dy, int& dx) {
    const libraw_iparams_t& id = raw.imgdata.idata;
    if (id.filters < 1000 || id.cdesc[2] != 'B')
        return false; // no colour filter, or an X-Trans or Leaf pattern
    int found = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            if (raw.FC(y, x) == 2) {
                dy = y;
                dx = x;
                ++found;
            }
    if (found != 1)
        return false;
    // The pattern must repeat every two rows and columns.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 2; ++x)
            if (raw.FC(y, x) != raw.FC(y % 2, x))
                return false;
    return true;
}

TSampleFormat FormatOf(LibRaw& raw, TRawReading reading, const std::string& fileName) {
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    if (reading == TRawReading::LinearBlue) {
        int dy = 0, dx = 0;
        if (!FindBlue(raw, dy, dx))
            Fail(fileName, "the sensor has no 2 x 2 colour pattern with blue; read it developed");
    }
    CheckDecodedSize(s.width, s.height, fileName);
    TSampleFormat format;
    format.Width = s.width;
    format.Height = s.height;
    format.Channels = reading == TRawReading::LinearBlue ? 1 : 3;
    format.MaxValue = 65535;
    return format;
}

void DecodeDeveloped(LibRaw& raw, const TSampleFormat& format, const std::string& fileName,
                     const TSampleRowSink& sink) {
    Check(raw.unpack(), fileName);
    Check(raw.dcraw_process(), fileName);
    int code = LIBRAW_SUCCESS;
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> image(
        raw.dcraw_make_mem_image(&code), LibRaw::dcraw_clear_mem);
    if (!image)
        Check(code == LIBRAW_SUCCESS ? LIBRAW_UNSPECIFIED_ERROR : code, fileName);
    if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 16)
        Fail(fileName, "the development gave no 16-bit colour picture");
    const int width = std::min<int>(image->width, format.Width);
    const int height = std::min<int>(image->height, format.Height);
    const auto* samples = reinterpret_cast<const uint16_t*>(image->data);
    std::vector<uint16_t> row(size_t(format.Width) * 3, 0);
    for (int y = 0; y < format.Height; ++y) {
        if (y < height)
            std::copy_n(samples + size_t(y) * image->width * 3, size_t(width) * 3, row.begin());
        sink(y, row.data());
    }
}

} // namespace

uint16_t LinearLevel(uint32_t raw, uint32_t black, uint32_t white) {
    if (raw <= black)
        return 0;
    const uint64_t span = white - black;
    const uint64_t scaled = uint64_t(65535) * (raw - black);
    uint64_t level = scaled / span;
    const uint64_t rest = scaled % span;
    if (2 * rest > span || (2 * rest == span && (level & 1) != 0))
        ++level;
    return uint16_t(std::min<uint64_t>(level, 65535));
}

TSampleFormat ReadRawFormat(const std::vector<uint8_t>& data, const std::string& fileName,
                            TRawReading reading) {
    TRawDecoder decoder;
    return decoder.Open(data, fileName, reading);
}

void DecodeRaw(const std::vector<uint8_t>& data, const std::string& fileName, TRawReading reading,
               const TSampleRowSink& sink) {
    TRawDecoder decoder;
    decoder.Decode(data, fileName, reading, sink);
}

TRawDecoder::TRawDecoder() = default;

TRawDecoder::~TRawDecoder() = default;

void TRawDecoder::Close() {
    Opened = false;
    if (Raw)
        Raw->recycle();
}

TSampleFormat TRawDecoder::Open(const std::vector<uint8_t>& data, const std::string& fileName,
                                TRawReading reading) {
    Close();
    if (data.empty())
        Fail(fileName, "the file is empty");
    if (!Raw)
        Raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    SetDevelopment(*Raw);
    Check(Raw->open_buffer(const_cast<uint8_t*>(data.data()), data.size()), fileName);
    Format = FormatOf(*Raw, reading, fileName);
    Reading = reading;
    Opened = true;
    return Format;
}

void TRawDecoder::Decode(const std::vector<uint8_t>& data, const std::string& fileName,
                         TRawReading reading, const TSampleRowSink& sink) {
    if (!Opened || reading != Reading)
        Open(data, fileName, reading);
    // The sensor data is let go however the decode ends.
    struct TClose {
        TRawDecoder& Decoder;
        ~TClose() { Decoder.Close(); }
    } close{*this};
    Opened = false;
    if (reading == TRawReading::LinearBlue)
        DecodeLinearBlue(Format, fileName, sink);
    else
        DecodeDeveloped(*Raw, Format, fileName, sink);
}

void TRawDecoder::DecodeLinearBlue(const TSampleFormat& format, const std::string& fileName,
                                   const TSampleRowSink& sink) {
    LibRaw& raw = *Raw;
    Check(raw.unpack(), fileName);
    const libraw_rawdata_t& rd = raw.imgdata.rawdata;
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    if (rd.raw_image == nullptr)
        Fail(fileName, "the file holds no single-channel sensor data");
    int dy = 0, dx = 0;
    FindBlue(raw, dy, dx);
    const uint32_t black = raw.imgdata.color.black + raw.imgdata.color.cblack[2];
    const uint32_t white = raw.imgdata.color.maximum;
    if (white <= black)
        Fail(fileName, "its white level is not above its black level");
    // Every photosite value's level, so that a pixel costs one look-up; kept
    // for the next file of the same camera.
    if (Levels.empty() || black != LevelsBlack || white != LevelsWhite) {
        Levels.resize(65536);
        for (uint32_t v = 0; v < Levels.size(); ++v)
            Levels[v] = LinearLevel(v, black, white);
        LevelsBlack = black;
        LevelsWhite = white;
    }
    const uint16_t* levels = Levels.data();
    const size_t pitch = s.raw_pitch / sizeof(uint16_t);
    const int width = format.Width;
    Row.resize(size_t(width));
    uint16_t* row = Row.data();
    int rowFrom = -1; // the sensor row that row holds
    for (int y = 0; y < format.Height; ++y) {
        // The block's blue row; a last odd row of the picture borrows the
        // block's from the margin when the sensor has one, else the one above.
        int by = (y & ~1) + dy;
        if (by + s.top_margin >= s.raw_height)
            by -= 2;
        // The two rows of a block are alike: the second reuses the first.
        if (by != rowFrom) {
            const uint16_t* source =
                rd.raw_image + size_t(by + s.top_margin) * pitch + s.left_margin;
            // Both pixels of a block take its blue photosite, in pairs as
            // far as the sensor holds that photosite; a column beyond
            // borrows the one two to its left.
            const int pairs = std::clamp((s.raw_width - s.left_margin - dx + 1) / 2, 0, width / 2);
            // The next block's row is asked for a cache line at a time while
            // this one is read, as the memory does not foresee the jump.
            const uint16_t* following =
                by + 2 + s.top_margin < s.raw_height ? source + 2 * pitch : nullptr;
            for (int p = 0; p < pairs; ++p) {
                if (following && p % 16 == 0)
                    __builtin_prefetch(following + 2 * p);
                const uint16_t level = levels[source[2 * p + dx]];
                row[2 * p] = level;
                row[2 * p + 1] = level;
            }
            for (int x = 2 * pairs; x < width; ++x) {
                int bx = (x & ~1) + dx;
                if (bx + s.left_margin >= s.raw_width)
                    bx -= 2;
                row[size_t(x)] = levels[source[bx]];
            }
            rowFrom = by;
        }
        sink(y, row);
    }
}

} // namespace zv
