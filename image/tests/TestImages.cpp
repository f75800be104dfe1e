// SPDX-License-Identifier: MIT
#include "TestImages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include <jpeglib.h>

namespace zv::test {

// Builds small pictures in memory and encodes them as BMP or JPEG bytes for tests to decode.
// Pictures are bitmaps of three bytes per pixel, written and read through the same pixel helpers,
// so an encoder sees exactly the colours a maker stored. Both BMP encoders gather a palette in
// order of first appearance, get the file and info headers from one shared helper, then append
// palette and pixel data in that order. The header-only functions return a file's beginning
// without pixel data, and the grey JPEG comes from libjpeg, optionally split into many progressive
// scans.
TBgr PixelAt(const TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.ScanLine(y) + x * 3;
    return {p[0], p[1], p[2]};
}

void SetPixelAt(TBitmap& bitmap, int x, int y, TBgr colour) {
    uint8_t* p = bitmap.ScanLine(y) + x * 3;
    p[0] = colour.B;
    p[1] = colour.G;
    p[2] = colour.R;
}

// The same seed and size give the same picture, as the bytes come from a linear congruential
// generator whose unsigned arithmetic wraps at 32 bits.
std::unique_ptr<TBitmap> MakeNoise(int width, int height, uint32_t seed) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int i = 0; i < width * 3; ++i) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after very
            // short periods.
            row[i] = uint8_t(state >> 24);
        }
    }
    return bitmap;
}

// Uses at most the given number of colours, which must not be 0. Blue is the index itself, so up
// to 256 indices stay distinct colours; beyond that the bytes wrap and colours repeat.
std::unique_ptr<TBitmap> MakePaletted(int width, int height, int colours) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = (x * 7 + y * 3) % colours;
            SetPixelAt(*bitmap, x, y, {uint8_t(i), uint8_t(255 - i), uint8_t(i * 37)});
        }
    return bitmap;
}

std::unique_ptr<TBitmap> MakeRow(const std::vector<TBgr>& colours, int height) {
    auto bitmap = std::make_unique<TBitmap>(int(colours.size()), height);
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < colours.size(); ++x)
            SetPixelAt(*bitmap, int(x), y, colours[x]);
    return bitmap;
}

namespace {

void Put16(std::vector<uint8_t>& d, uint32_t v) {
    d.push_back(uint8_t(v));
    d.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& d, uint32_t v) {
    Put16(d, v & 0xFFFF);
    Put16(d, v >> 16);
}

// Writes the 14-byte file header and the 40-byte info header, all fields little-endian. The pixel
// offset leaves room for four bytes per palette entry: 54 with no palette, 118 with 16 entries.
// The caller must append exactly that many entries before the pixels.
std::vector<uint8_t> Headers(int32_t width, int32_t height, int bpp, uint32_t paletteSize,
                             uint32_t pixelBytes) {
    std::vector<uint8_t> d;
    const uint32_t offset = 14 + 40 + paletteSize * 4;
    d.push_back('B');
    d.push_back('M');
    Put32(d, offset + pixelBytes);
    Put32(d, 0);
    Put32(d, offset);
    Put32(d, 40);
    Put32(d, uint32_t(width));
    Put32(d, uint32_t(height));
    Put16(d, 1);
    Put16(d, uint32_t(bpp));
    Put32(d, 0); // uncompressed
    Put32(d, pixelBytes);
    Put32(d, 2835);
    Put32(d, 2835);
    Put32(d, paletteSize);
    Put32(d, 0);
    return d;
}

} // namespace

std::vector<uint8_t> EncodeBmp(const TBitmap& picture, int bpp, bool topDown) {
    const int w = picture.Width();
    const int h = picture.Height();
    std::map<uint32_t, uint32_t> palette; // colour -> index
    std::vector<TBgr> entries;
    if (bpp <= 8)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TBgr c = PixelAt(picture, x, y);
                const uint32_t key = uint32_t(c.B) | uint32_t(c.G) << 8 | uint32_t(c.R) << 16;
                // The index is the number of entries before the insertion, so the map and the
                // written palette stay in step; a colour seen again leaves both unchanged.
                if (palette.emplace(key, uint32_t(entries.size())).second)
                    entries.push_back(c);
            }
    if (bpp <= 8 && entries.size() > (size_t(1) << bpp))
        throw std::logic_error("too many colours for the palette");
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, and (120
    // + 31) / 32 * 4 gives 16 bytes.
    const uint32_t stride = uint32_t((w * bpp + 31) / 32 * 4);
    std::vector<uint8_t> d =
        Headers(w, topDown ? -h : h, bpp, uint32_t(entries.size()), stride * uint32_t(h));
    for (const TBgr& c : entries) {
        d.insert(d.end(), {c.B, c.G, c.R, 0});
    }
    for (int row = 0; row < h; ++row) {
        // A negative height in the header marks rows stored from the top; otherwise the bottom row
        // comes first. The order here must agree with that sign.
        const int y = topDown ? row : h - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < w; ++x) {
            const TBgr c = PixelAt(picture, x, y);
            if (bpp == 24) {
                line[size_t(x) * 3] = c.B;
                line[size_t(x) * 3 + 1] = c.G;
                line[size_t(x) * 3 + 2] = c.R;
            } else if (bpp == 32) {
                line[size_t(x) * 4] = c.B;
                line[size_t(x) * 4 + 1] = c.G;
                line[size_t(x) * 4 + 2] = c.R;
                line[size_t(x) * 4 + 3] = 0xFF;
            } else {
                const uint32_t key = uint32_t(c.B) | uint32_t(c.G) << 8 | uint32_t(c.R) << 16;
                const uint32_t index = palette[key];
                const int bit = x * bpp;
                // The leftmost pixel takes the highest bits of a byte. At 1 bit, x = 10 goes to
                // byte 1 with a shift of 8 - 1 - 2 = 5; at 4 bits, x = 1 goes to the low half of
                // byte 0.
                line[size_t(bit / 8)] |= uint8_t(index << (8 - bpp - bit % 8));
            }
        }
        d.insert(d.end(), line.begin(), line.end());
    }
    return d;
}

std::vector<uint8_t> EncodeBmpRle(const TBitmap& picture, int bpp) {
    const int w = picture.Width();
    const int h = picture.Height();
    std::map<uint32_t, uint8_t> palette; // colour -> index
    std::vector<TBgr> entries;
    std::vector<std::vector<uint8_t>> indices(size_t(h), std::vector<uint8_t>(size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TBgr c = PixelAt(picture, x, y);
            const uint32_t key = uint32_t(c.B) | uint32_t(c.G) << 8 | uint32_t(c.R) << 16;
            // Past 256 colours the index wraps, but the size check after the loop throws before
            // any index is written.
            const auto [at, added] = palette.emplace(key, uint8_t(entries.size()));
            if (added)
                entries.push_back(c);
            indices[size_t(y)][size_t(x)] = at->second;
        }
    if (entries.size() > (size_t(1) << bpp))
        throw std::logic_error("too many colours for the palette");
    std::vector<uint8_t> pixels;
    for (int y = h - 1; y >= 0; --y) {
        const std::vector<uint8_t>& row = indices[size_t(y)];
        // Length of the run of equal indices starting at x, at most 255 because the count is
        // stored in one byte.
        const auto runAt = [&](int x) {
            int run = 1;
            while (x + run < w && run < 255 && row[size_t(x + run)] == row[size_t(x)])
                ++run;
            return run;
        };
        for (int x = 0; x < w;) {
            const int run = runAt(x);
            // A literal block needs at least three pixels, since counts 0 to 2 after a zero byte
            // are escape codes. The last one or two pixels of a row are therefore written as runs
            // even when they differ.
            if (run >= 3 || w - x < 3) {
                const uint8_t i = row[size_t(x)];
                // At 4 bits the byte holds two pixels that alternate through the run, so the index
                // is put in both halves.
                pixels.insert(pixels.end(), {uint8_t(run), uint8_t(bpp == 4 ? i << 4 | i : i)});
                x += run;
                continue;
            }
            int count = 0;
            // Takes three pixels regardless, then stops where a run of three begins. For A B C C C
            // C C the block is A B C, and the other four C become a run.
            while (x + count < w && count < 255 && (count < 3 || runAt(x + count) < 3))
                ++count;
            pixels.insert(pixels.end(), {0, uint8_t(count)});
            std::vector<uint8_t> packed;
            for (int i = 0; i < count; ++i) {
                const uint8_t index = row[size_t(x + i)];
                if (bpp == 8)
                    packed.push_back(index);
                else if (i % 2 == 0)
                    packed.push_back(uint8_t(index << 4));
                else
                    packed.back() |= index;
            }
            // Literal data must end on a 16-bit boundary: five pixels at 4 bits pack into three
            // bytes and get one of padding.
            if (packed.size() % 2)
                packed.push_back(0);
            pixels.insert(pixels.end(), packed.begin(), packed.end());
            x += count;
        }
        // 0 0 ends a row and 0 1 ends the bitmap, which here is after the top row, written last.
        pixels.insert(pixels.end(), {0, uint8_t(y == 0 ? 1 : 0)});
    }
    std::vector<uint8_t> d = Headers(w, h, bpp, uint32_t(entries.size()), uint32_t(pixels.size()));
    // Byte 30 is the low byte of the compression field, which the header helper left at 0: 1 means
    // RLE8, 2 means RLE4.
    d[30] = bpp == 8 ? 1 : 2;
    for (const TBgr& c : entries)
        d.insert(d.end(), {c.B, c.G, c.R, 0});
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

void WriteBmp(const std::string& path, const TBitmap& picture, int bpp, bool topDown) {
    WriteFile(path, EncodeBmp(picture, bpp, topDown));
}

// With no pixel data behind the header, huge or negative dimensions can be declared in 54 bytes.
std::vector<uint8_t> BmpHeaderOnly(int32_t width, int32_t height) {
    return Headers(width, height, 24, 0, 0);
}

// Start of image, a three-component frame header and a scan header, with no tables or coded data.
// Height precedes width, both big-endian. A progressive first scan carries only DC, so its
// spectral end is 0 instead of 63.
std::vector<uint8_t> JpegHeaderOnly(uint8_t frameMarker, uint16_t width, uint16_t height,
                                    uint8_t lumaSampling) {
    const bool progressive = frameMarker == 0xC2;
    return {0xFF,
            0xD8,
            0xFF,
            frameMarker,
            0x00,
            0x11,
            0x08,
            uint8_t(height >> 8),
            uint8_t(height),
            uint8_t(width >> 8),
            uint8_t(width),
            0x03,
            0x01,
            lumaSampling,
            0x00,
            0x02,
            0x11,
            0x01,
            0x03,
            0x11,
            0x01,
            0xFF,
            0xDA,
            0x00,
            0x0C,
            0x03,
            0x01,
            0x00,
            0x02,
            0x11,
            0x03,
            0x11,
            0x00,
            uint8_t(progressive ? 0x00 : 0x3F),
            0x00};
}

namespace {

// The DC scan, then for each of the 63 AC coefficients passes from a first
// one at bit Al down to bit 0, the passes shared out so that there are
// scans in all.
std::vector<jpeg_scan_info> ScanScript(int scans) {
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 0});
    const int acScans = scans - 1;
    for (int k = 1; k <= 63; ++k) {
        // The first acScans % 63 coefficients take one extra pass. For 100 scans, 99 are AC:
        // coefficients 1 to 36 get two and the other 27 get one, 72 + 27. At least 64 scans are
        // needed for every coefficient to have a pass.
        const int passes = acScans / 63 + (k <= acScans % 63 ? 1 : 0);
        script.push_back({1, {0}, k, k, 0, passes - 1});
        for (int bit = passes - 1; bit >= 1; --bit)
            script.push_back({1, {0}, k, k, bit, bit - 1});
    }
    return script;
}

} // namespace

// Every one of the height rows repeats the given levels, whose count is the width. With scans at 0
// the file has libjpeg's default sequential layout.
std::vector<uint8_t> EncodeGrayJpeg(const std::vector<uint8_t>& levels, int height, int scans) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(levels.size());
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    const std::vector<jpeg_scan_info> script =
        scans > 0 ? ScanScript(scans) : std::vector<jpeg_scan_info>();
    if (scans > 0) {
        // Set after jpeg_set_defaults, which clears the scan script. libjpeg keeps the pointer, so
        // the vector must live until compression finishes.
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row = levels;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocated it with
    // malloc and leaves freeing it to the caller.
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

} // namespace zv::test
