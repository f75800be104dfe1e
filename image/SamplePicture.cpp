// SPDX-License-Identifier: MIT
#include "image/SamplePicture.h"

#include "image/PngReader.h"
#include "image/PointSampling.h"
#include "image/TiffReader.h"
#include "platform/CpuFeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zv {

namespace {

// A level of 0 to 65535 on the screen's scale: (v * 255 + 32767) / 65535,
// which is round(v / 257) as 65535 = 255 * 257, here by a multiplication
// that gives it exactly for every level and vectorises.
inline uint8_t ScreenLevel(uint32_t v) {
    return uint8_t((((v * 65281u) >> 16) + 128) >> 8);
}

// Levels 0 to 255 are the screen's own.
inline uint8_t ScreenLevel8(uint32_t v) {
    return uint8_t(v);
}

// Samples to screen levels, in blocks of a fixed count
// so that the compiler vectorises them at any optimisation level.
template <uint8_t (*Level)(uint32_t)>
void ScreenLevels(const uint16_t* in, int count, uint8_t* out) {
    constexpr int Block = 16;
    int i = 0;
    for (; i + Block <= count; i += Block)
        for (int k = 0; k < Block; ++k)
            out[i + k] = Level(in[i + k]);
    for (; i < count; ++i)
        out[i] = Level(in[i]);
}

#ifdef ZV_HAVE_AVX2_KERNELS

// Sixteen samples' screen levels as bytes, in their order: ScreenLevel for a
// 16-bit scale ((v * 65281) >> 16 is the high half of the product), else the
// low byte as ScreenLevel8 takes it.
__attribute__((target("avx2"))) inline __m128i ScreenLevels16(const uint16_t* in, bool wide) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    if (wide)
        v = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(-255)),
                                               _mm256_set1_epi16(128)),
                              8);
    else
        v = _mm256_and_si256(v, _mm256_set1_epi16(0xFF));
    return _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

// The byte shuffles that place 48 bytes of levels as 16 pixels of blue,
// green, red: for output block k, what it takes from level block m (0x80:
// nothing). Grey takes its 16 levels three times each from block 0; colour
// swaps red and blue inside every pixel, across the blocks' edges.
struct TPlaceMasks {
    std::array<std::array<uint8_t, 16>, 3> Grey{};
    std::array<std::array<std::array<uint8_t, 16>, 3>, 3> Color{};
};

constexpr TPlaceMasks MakePlaceMasks() {
    TPlaceMasks m;
    for (int j = 0; j < 48; ++j) {
        const int k = j / 16, i = j % 16;
        m.Grey[size_t(k)][size_t(i)] = uint8_t(j / 3);
        const int from = 3 * (j / 3) + 2 - j % 3;
        for (int b = 0; b < 3; ++b)
            m.Color[size_t(k)][size_t(b)][size_t(i)] = from / 16 == b ? uint8_t(from % 16) : 0x80;
    }
    return m;
}

constexpr TPlaceMasks PlaceMasks = MakePlaceMasks();

__attribute__((target("avx2"))) inline __m128i Mask(const std::array<uint8_t, 16>& m) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
}

// A block of 16 bytes to an address aligned to 16 when Stream: past the
// cache, so that the row is not read from memory before it is written.
template <bool Stream>
__attribute__((target("avx2"))) inline void Store(__m128i* to, __m128i block) {
    if constexpr (Stream)
        _mm_stream_si128(to, block);
    else
        _mm_storeu_si128(to, block);
}

// The full-width screen row 16 pixels at a time; returns the pixels done.
// out must be aligned to 16 when Stream.
template <bool Stream>
__attribute__((target("avx2"))) int ScreenRowAvx2(const uint16_t* in, int channels, bool wide,
                                                  int width, uint8_t* out) {
    int x = 0;
    if (channels == 1) {
        const __m128i m0 = Mask(PlaceMasks.Grey[0]), m1 = Mask(PlaceMasks.Grey[1]),
                      m2 = Mask(PlaceMasks.Grey[2]);
        for (; x + 16 <= width; x += 16) {
            const __m128i g = ScreenLevels16(in + x, wide);
            auto* to = reinterpret_cast<__m128i*>(out + size_t(x) * 3);
            Store<Stream>(to, _mm_shuffle_epi8(g, m0));
            Store<Stream>(to + 1, _mm_shuffle_epi8(g, m1));
            Store<Stream>(to + 2, _mm_shuffle_epi8(g, m2));
        }
        if constexpr (Stream)
            _mm_sfence();
        return x;
    }
    for (; x + 16 <= width; x += 16) {
        const uint16_t* from = in + size_t(x) * 3;
        const __m128i l[3] = {ScreenLevels16(from, wide), ScreenLevels16(from + 16, wide),
                              ScreenLevels16(from + 32, wide)};
        auto* to = reinterpret_cast<__m128i*>(out + size_t(x) * 3);
        for (int k = 0; k < 3; ++k) {
            const auto& m = PlaceMasks.Color[size_t(k)];
            const __m128i placed = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(l[0], Mask(m[0])),
                                                             _mm_shuffle_epi8(l[1], Mask(m[1]))),
                                                _mm_shuffle_epi8(l[2], Mask(m[2])));
            Store<Stream>(to + k, placed);
        }
    }
    if constexpr (Stream)
        _mm_sfence();
    return x;
}

#endif

template <uint8_t (*Level)(uint32_t)>
void ScreenRowOn(const uint16_t* in, int channels, const int* columns, int width, uint8_t* out,
                 bool stream) {
    if (columns != nullptr) {
        for (int x = 0; x < width; ++x) {
            const uint16_t* pixel = in + size_t(columns[x]) * channels;
            out[3 * x] = Level(pixel[channels == 3 ? 2 : 0]); // blue, green, red
            out[3 * x + 1] = Level(pixel[channels == 3 ? 1 : 0]);
            out[3 * x + 2] = Level(pixel[0]);
        }
        return;
    }
    // At full width, a stretch of the row at a time: its levels in bulk,
    // then placed as blue, green, red.
    const auto portable = [&](int first, int end) {
        constexpr int Stretch = 256;
        uint8_t levels[Stretch * 3];
        for (int from = first; from < end; from += Stretch) {
            const int count = std::min(Stretch, end - from);
            ScreenLevels<Level>(in + size_t(from) * channels, count * channels, levels);
            uint8_t* to = out + size_t(from) * 3;
            if (channels == 3) {
                for (int x = 0; x < count; ++x) {
                    to[3 * x] = levels[3 * x + 2];
                    to[3 * x + 1] = levels[3 * x + 1];
                    to[3 * x + 2] = levels[3 * x];
                }
            } else {
                int x = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    // Four grey pixels as three words, not twelve byte stores.
                    for (; x + 4 <= count; x += 4) {
                        const uint32_t a = levels[x], b = levels[x + 1], c = levels[x + 2],
                                       d = levels[x + 3];
                        const uint32_t words[3] = {a * 0x010101u | b << 24,
                                                   b * 0x0101u | c * 0x01010000u,
                                                   c | d * 0x01010100u};
                        std::memcpy(to + 3 * x, words, sizeof words);
                    }
                }
                for (; x < count; ++x) {
                    to[3 * x] = levels[x];
                    to[3 * x + 1] = levels[x];
                    to[3 * x + 2] = levels[x];
                }
            }
        }
    };
    int done = 0;
#ifdef ZV_HAVE_AVX2_KERNELS
    if (HasAvx2()) {
        constexpr bool wide = Level == &ScreenLevel;
        if (stream) {
            // The pixels before the first that starts at a multiple of 16
            // bytes (3 * 11 = 1 modulo 16).
            const int head =
                std::min(width, int((16 - (reinterpret_cast<uintptr_t>(out) & 15)) % 16 * 11 % 16));
            portable(0, head);
            done = head + ScreenRowAvx2<true>(in + size_t(head) * channels, channels, wide,
                                              width - head, out + size_t(head) * 3);
        } else {
            done = ScreenRowAvx2<false>(in, channels, wide, width, out);
        }
    }
#endif
    portable(done, width);
}

} // namespace

void ScreenRow(const uint16_t* samples, int channels, int maxValue, const int* columns, int width,
               uint8_t* target, bool stream) {
    if (maxValue == 255)
        ScreenRowOn<ScreenLevel8>(samples, channels, columns, width, target, stream);
    else
        ScreenRowOn<ScreenLevel>(samples, channels, columns, width, target, stream);
}

void StreamSamples(const uint16_t* from, size_t count, uint16_t* to) {
    size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    // SSE2, which every x86-64 processor has, to 16-byte aligned addresses.
    for (; i < count && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; ++i)
        to[i] = from[i];
    for (; i + 8 <= count; i += 8)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_sfence();
#endif
    std::memcpy(to + i, from + i, (count - i) * sizeof(uint16_t));
}

TSampleFormat ReadSampleFormat(TSampleFileKind kind, const std::vector<uint8_t>& data,
                               const std::string& fileName, TRawReading raw,
                               TSampleDrawBuffers& buffers) {
    switch (kind) {
    case TSampleFileKind::Png:
        return ReadPngFormat(data, fileName);
    case TSampleFileKind::Tiff:
        return ReadTiffFormat(data, fileName);
    case TSampleFileKind::Raw:
        break;
    }
    return buffers.Raw.Open(data, fileName, raw);
}

int64_t SampleDecodeBytes(TSampleFileKind kind, const TSampleFormat& format, TRawReading raw) {
    const int64_t pixels = int64_t(format.Width) * format.Height;
    const int64_t row = int64_t(format.Width) * format.Channels * 2 * 2;
    switch (kind) {
    case TSampleFileKind::Png:
        // An interlaced file is decoded whole before its first row is final.
        return row + pixels * format.Channels * 2;
    case TSampleFileKind::Tiff:
        return row * 2; // a band of tiles is counted with the row buffers
    case TSampleFileKind::Raw:
        break;
    }
    // The sensor's photosites; a development adds four 16-bit channels per
    // pixel and its 16-bit RGB picture.
    return raw == TRawReading::LinearBlue ? pixels * 2 + row : pixels * (2 + 8 + 6) + row;
}

void DrawSamplePicture(TSampleFileKind kind, const std::vector<uint8_t>& data,
                       const std::string& fileName, TRawReading raw, const TSampleFormat& source,
                       TBitmap* target, int width, int height, TSampleImage* samples,
                       TSampleDrawBuffers& buffers, const TRowsDone& rowsDone) {
    if (target)
        target->SetSize(width, height);
    if (samples)
        samples->SetFormat({width, height, source.Channels, source.MaxValue});
    if (width <= 0 || height <= 0)
        return;
    const int channels = source.Channels;
    const bool sameWidth = width == source.Width;
    std::vector<int>& columns = buffers.Columns;
    if (!sameWidth) {
        columns.resize(size_t(width));
        for (int x = 0; x < width; ++x)
            columns[size_t(x)] = SampleIndex(x, width, source.Width);
    }
    const int* sampled = sameWidth ? nullptr : columns.data();
    // Full-width rows of a picture larger than a processor's last cache
    // commonly is would only push out what it holds: they go past it.
    constexpr int64_t StreamBytes = int64_t(16) << 20;
    const bool streamScreen =
        sameWidth && target && int64_t(target->BytesPerLine()) * height >= StreamBytes;
    const bool streamSamples =
        sameWidth && samples && int64_t(width) * height * channels * 2 >= StreamBytes;
    int next = 0; // the next target row to fill
    auto sink = [&](int sourceRow, const uint16_t* values) {
        int first = next;
        while (next < height && SampleIndex(next, height, source.Height) == sourceRow) {
            uint16_t* kept = samples ? samples->Row(next) : nullptr;
            if (target)
                ScreenRow(values, channels, source.MaxValue, sampled, width, target->ScanLine(next),
                          streamScreen);
            if (kept && streamSamples) {
                StreamSamples(values, size_t(width) * channels, kept);
            } else if (kept && sameWidth) {
                std::memcpy(kept, values, size_t(width) * channels * sizeof(uint16_t));
            } else if (kept) {
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < channels; ++c)
                        kept[size_t(x) * channels + c] =
                            values[size_t(columns[size_t(x)]) * channels + c];
            }
            ++next;
        }
        if (rowsDone && next > first)
            rowsDone(first, next - first);
    };
    switch (kind) {
    case TSampleFileKind::Png:
        DecodePng(data, fileName, sink);
        break;
    case TSampleFileKind::Tiff:
        DecodeTiff(data, fileName, sink);
        break;
    case TSampleFileKind::Raw:
        buffers.Raw.Decode(data, fileName, raw, sink);
        break;
    }
}

} // namespace zv
