// SPDX-License-Identifier: MIT
#include "image/BWImage.h"

#include "platform/CpuFeatures.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif
#ifdef ZV_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace zv {

static_assert(std::endian::native == std::endian::little, "packed bytes are read as words");

namespace {

// Eight bytes to eight bits: each byte's "not zero" in its top bit (no carry
// crosses a byte: at most 0x7F + 0x7F), moved to its low bit, and the
// multiplication gathers bit 8k into bit 56 + k without two products
// meeting in one place.
uint8_t PackEight(const uint8_t* bytes) {
    uint64_t v;
    std::memcpy(&v, bytes, 8);
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t notZero = (((v & kLow7) + kLow7) | v) >> 7 & 0x0101010101010101ULL;
    return uint8_t((notZero * 0x0102040810204080ULL) >> 56);
}

// From pixel x (a multiple of 8) to the end of the row, and the padding.
void PackRest(const uint8_t* bytes, uint8_t* bits, int x, int width) {
    for (; x + 8 <= width; x += 8)
        bits[x >> 3] = PackEight(bytes + x);
    size_t done = size_t(x) >> 3;
    if (x < width) {
        uint8_t last = 0;
        for (int i = 0; x + i < width; ++i)
            last |= uint8_t((bytes[x + i] != 0) << i);
        bits[done++] = last;
    }
    std::memset(bits + done, 0, BWRowBytes(width) - done);
}

#if defined(__x86_64__)
// Sixteen pixels a step: the bytes equal to zero as a 16-bit mask, inverted.
int PackSse2(const uint8_t* bytes, uint8_t* bits, int width) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + x));
        const uint16_t sky = uint16_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        std::memcpy(bits + (x >> 3), &sky, 2);
    }
    return x;
}
#endif

#ifdef ZV_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) int PackAvx2(const uint8_t* bytes, uint8_t* bits, int width) {
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + x));
        const uint32_t sky = ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, zero)));
        std::memcpy(bits + (x >> 3), &sky, 4);
    }
    return x;
}

// Four packed bytes a step: each spread over eight bytes of a lane, then a
// byte set where its own bit is. Returns the bytes done.
__attribute__((target("avx2"))) size_t ExpandAvx2(const uint8_t* bits, size_t byteCount,
                                                  uint8_t* bytes) {
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, //
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(int64_t(0x8040201008040201ULL));
    size_t i = 0;
    for (; i + 4 <= byteCount; i += 4) {
        uint32_t word;
        std::memcpy(&word, bits + i, 4);
        const __m256i each = _mm256_shuffle_epi8(_mm256_set1_epi32(int(word)), spread);
        const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(each, bit), bit);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 8 * i), set);
    }
    return i;
}
#endif

// Each byte's eight pixels as eight bytes of 255 or 0, little-endian.
constexpr std::array<uint64_t, 256> MakeExpandTable() {
    std::array<uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if (b >> i & 1)
                table[b] |= uint64_t(0xFF) << (8 * i);
    return table;
}
constexpr std::array<uint64_t, 256> kExpand = MakeExpandTable();

// A growing byte buffer of the calling thread; one for the rows written and
// one for the spans read, so that a reader called while a row is written
// cannot overwrite it.
uint8_t* Grown(std::vector<uint8_t>& buffer, size_t bytes) {
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    return buffer.data();
}

} // namespace

void PackBWRowPortable(const uint8_t* bytes, uint8_t* bits, int width) {
    PackRest(bytes, bits, 0, width);
}

void PackBWRow(const uint8_t* bytes, uint8_t* bits, int width) {
    int x = 0;
#ifdef ZV_HAVE_AVX2_KERNELS
    if (HasAvx2())
        x = PackAvx2(bytes, bits, width);
#endif
#if defined(__x86_64__)
    x += PackSse2(bytes + x, bits + (x >> 3), width - x);
#endif
    PackRest(bytes, bits, x, width);
}

void ExpandBWBytes(const uint8_t* bits, size_t byteCount, uint8_t* bytes) {
    size_t i = 0;
#ifdef ZV_HAVE_AVX2_KERNELS
    if (HasAvx2())
        i = ExpandAvx2(bits, byteCount, bytes);
#endif
    for (; i < byteCount; ++i)
        std::memcpy(bytes + 8 * i, &kExpand[bits[i]], 8);
}

uint8_t* ClassifiedRowBuffer(int width) {
    thread_local std::vector<uint8_t> buffer;
    return Grown(buffer, size_t(width > 0 ? width : 0));
}

void TBWImage::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Pixels.reset();
        Capacity = 0;
        W = H = 0;
        return;
    }
    const size_t size = BWRowBytes(width) * size_t(height);
    if (size > Capacity) {
        // The old block goes before the new one is taken; should that fail
        // (std::bad_alloc), the image is left empty.
        Pixels.reset();
        Capacity = 0;
        W = H = 0;
        // Not value-initialised: every row is written by the classification,
        // and pages nobody writes are never faulted in.
        Pixels.reset(new uint8_t[size]);
        Capacity = size;
    }
    W = width;
    H = height;
}

void TBWImage::Swap(TBWImage& other) {
    std::swap(Pixels, other.Pixels);
    std::swap(Capacity, other.Capacity);
    std::swap(W, other.W);
    std::swap(H, other.H);
}

const uint8_t* TBWImage::SpanBytes(int y, int64_t first, int64_t last) const {
    thread_local std::vector<uint8_t> buffer;
    const int64_t firstByte = first >> 3;
    const size_t byteCount = size_t((last >> 3) - firstByte + 1);
    uint8_t* bytes = Grown(buffer, 8 * byteCount);
    ExpandBWBytes(Bits(y) + firstByte, byteCount, bytes);
    return bytes + (first & 7);
}

void TBWImage::ExpandInto(TBitmap& target) const {
    target.SetSize(W, H);
    std::vector<uint8_t> row(BytesPerLine() * 8);
    for (int y = 0; y < H; ++y) {
        ExpandBWBytes(Bits(y), BytesPerLine(), row.data());
        uint8_t* to = target.ScanLine(y);
        for (int x = 0; x < W; ++x, to += 3)
            to[0] = to[1] = to[2] = row[size_t(x)];
    }
}

} // namespace zv
