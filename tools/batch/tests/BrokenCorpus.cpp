// SPDX-License-Identifier: MIT
#include "tools/batch/tests/BrokenCorpus.h"

#include "testsupport/WholeFile.h"

#include "image/JpegWriter.h"
#include "image/tests/CameraFiles.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <stdexcept>
#include <tiffio.h>

namespace zv::batch::test {

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

// The file at path, in folders made as needed.
void Put(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    zv::test::WriteFile(path, bytes);
}

void Put(const std::string& path, const TBytes& bytes) {
    Put(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A 16 x 16 picture, half sky, half canopy: a few hundred bytes as JPEG.
void PaintSmallPicture(TBitmap& picture) {
    picture.SetSize(16, 16);
    for (int y = 0; y < 16; ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < 16; ++x) {
            const uint8_t v = x < 8 ? 250 : 20;
            row[3 * x] = v;
            row[3 * x + 1] = v;
            row[3 * x + 2] = v;
        }
    }
}

void PutU16(TBytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void PutU32(TBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An uncompressed bottom-up BMP of width x height at bpp bits per pixel,
// with a grey palette for bpp <= 8.
TBytes SmallBmp(int width, int height, int bpp) {
    const uint32_t colors = bpp <= 8 ? (1u << bpp) : 0;
    const uint32_t stride = ((uint32_t(width) * uint32_t(bpp) + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + colors * 4;
    TBytes b(offset + stride * uint32_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, uint32_t(b.size()));
    PutU32(b, 10, offset);
    PutU32(b, 14, 40);
    PutU32(b, 18, uint32_t(width));
    PutU32(b, 22, uint32_t(height));
    PutU16(b, 26, 1);
    PutU16(b, 28, uint32_t(bpp));
    for (uint32_t i = 0; i < colors; ++i)
        for (int c = 0; c < 3; ++c)
            b[54 + i * 4 + uint32_t(c)] = uint8_t(i * 255 / (colors - 1));
    for (size_t i = offset; i < b.size(); ++i)
        b[i] = uint8_t(i * 37);
    return b;
}

// The same picture size compressed by RLE8 (bpp 8) or RLE4 (bpp 4): each
// row an absolute run of three, then runs of light and of dark, and an end
// of line; the end-of-bitmap mark last.
TBytes SmallRleBmp(int width, int height, int bpp) {
    TBytes b = SmallBmp(width, height, bpp);
    const uint32_t offset = 14 + 40 + (1u << bpp) * 4;
    b.resize(offset);
    b[30] = bpp == 8 ? 1 : 2;
    const uint8_t light = bpp == 8 ? 250 : 0xEE, dark = bpp == 8 ? 20 : 0x11;
    const uint8_t absolute[] = {0, 3, 0x9A, 0xBC, bpp == 8 ? uint8_t(0xDE) : uint8_t(0), 0};
    for (int y = 0; y < height; ++y) {
        b.insert(b.end(), absolute, absolute + (bpp == 8 ? 6 : 4));
        b.insert(b.end(), {uint8_t(width / 2 - 3), light, uint8_t(width - width / 2), dark});
        b.insert(b.end(), {0, uint8_t(y + 1 == height ? 1 : 0)});
    }
    PutU32(b, 2, uint32_t(b.size()));
    PutU32(b, 34, uint32_t(b.size() - offset));
    return b;
}

// Offset of the first JPEG marker m (0xFF m), or npos.
size_t MarkerAt(const TBytes& jpeg, uint8_t m) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == m)
            return i;
    return std::string::npos;
}

// A settings line as the window writes it, with the given web location.
std::string Line(const std::string& name, const std::string& centerX = "8",
                 const std::string& radius = "8", const std::string& north = "0.000") {
    return name + "\t0.500\t1.000\t1.000\t1.000\t" + centerX + "\t8\t" + radius + "\t" + north +
           "\t100\t0\t180.00\r\n";
}

} // namespace

std::vector<TBrokenCase> WriteBrokenCorpus(const std::string& root) {
    std::vector<TBrokenCase> cases;
    const auto add = [&](const std::string& path, TBrokenCase::TOutcome outcome,
                         const std::string& text = "") {
        cases.push_back({path, outcome, text});
    };
    TBitmap small;
    PaintSmallPicture(small);
    const TBytes jpeg = EncodeJpeg(small, 75);
    const TBytes bmp = SmallBmp(16, 16, 24);

    // Pictures, each with a settings line that fits it.
    const auto picture = [&](const std::string& path, const TBytes& bytes) {
        Put(root + path, bytes);
        const std::string name = fs::path(path).filename().string();
        Put(root + fs::path(path).parent_path().string() + "/zvl.ini", Line(name));
    };
    picture("jpeg-good/good.jpg", jpeg);
    add("jpeg-good/good.jpg", TBrokenCase::Result);
    picture("jpeg-truncated/half.jpg", TBytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)));
    add("jpeg-truncated/half.jpg", TBrokenCase::Error, "JPEG");
    picture("jpeg-header-only/header.jpg",
            TBytes(jpeg.begin(), jpeg.begin() + long(MarkerAt(jpeg, 0xDA))));
    add("jpeg-header-only/header.jpg", TBrokenCase::Error, "JPEG");
    {
        TBytes corrupt = jpeg;
        const size_t scan = MarkerAt(corrupt, 0xDA);
        for (size_t i = scan + 14; i + 2 < corrupt.size(); i += 3)
            corrupt[i] = 0xFF; // markers where picture data should be
        picture("jpeg-corrupt/corrupt.jpg", corrupt);
        add("jpeg-corrupt/corrupt.jpg", TBrokenCase::Error, "JPEG");
    }
    {
        TBytes huge = jpeg;
        const size_t sof = MarkerAt(huge, 0xC0);
        huge[sof + 5] = 0xFF; // height 65 535
        huge[sof + 6] = 0xFF;
        huge[sof + 7] = 0xFF; // width 65 535
        huge[sof + 8] = 0xFF;
        picture("jpeg-huge/huge.jpg", huge);
        add("jpeg-huge/huge.jpg", TBrokenCase::Error, "JPEG");
    }
    picture("jpeg-empty/empty.jpg", TBytes());
    add("jpeg-empty/empty.jpg", TBrokenCase::Error, "JPEG");
    picture("jpeg-is-bmp/bmp.jpg", bmp);
    add("jpeg-is-bmp/bmp.jpg", TBrokenCase::Error, "JPEG");

    picture("bmp-good/bmp24.bmp", bmp);
    add("bmp-good/bmp24.bmp", TBrokenCase::Result);
    picture("bmp-good/palette.bmp", SmallBmp(16, 16, 4));
    Put(root + "bmp-good/zvl.ini", Line("bmp24.bmp") + Line("palette.bmp"));
    add("bmp-good/palette.bmp", TBrokenCase::Result);
    // Run-length compressed, as common tools write 8- and 4-bit BMPs.
    const TBytes rle8 = SmallRleBmp(16, 16, 8);
    picture("bmp-rle/rle8.bmp", rle8);
    picture("bmp-rle/rle4.bmp", SmallRleBmp(16, 16, 4));
    Put(root + "bmp-rle/zvl.ini", Line("rle8.bmp") + Line("rle4.bmp"));
    add("bmp-rle/rle8.bmp", TBrokenCase::Result);
    add("bmp-rle/rle4.bmp", TBrokenCase::Result);
    picture("bmp-rle-cut/cut.bmp", TBytes(rle8.begin(), rle8.end() - 12));
    add("bmp-rle-cut/cut.bmp", TBrokenCase::Error, "compressed pixels");
    {
        // A few hundred bytes claiming 20000 x 20000 pixels: refused unallocated.
        TBytes bomb = rle8;
        PutU32(bomb, 18, 20000);
        PutU32(bomb, 22, 20000);
        picture("bmp-rle-bomb/bomb.bmp", bomb);
        add("bmp-rle-bomb/bomb.bmp", TBrokenCase::Error, "cannot hold");
    }
    {
        TBytes magic = bmp;
        magic[0] = 'X';
        picture("bmp-magic/magic.bmp", magic);
        add("bmp-magic/magic.bmp", TBrokenCase::Error, "BMP");
    }
    picture("bmp-truncated/short.bmp", TBytes(bmp.begin(), bmp.begin() + 300));
    add("bmp-truncated/short.bmp", TBrokenCase::Error, "BMP");
    // One header field of the good BMP changed: (field offset, 2 or 4 bytes, value).
    struct TBmpPatch {
        const char* Path;
        size_t At;
        int Size;
        uint32_t Value;
        const char* Text;
    };
    for (const TBmpPatch& p : {TBmpPatch{"bmp-depth/depth.bmp", 28, 2, 7, "BMP"},
                               TBmpPatch{"bmp-width/wide.bmp", 18, 4, 0x7FFFFFFF, "too large"},
                               TBmpPatch{"bmp-zero/zero.bmp", 18, 4, 0, "BMP"},
                               TBmpPatch{"bmp-offset/offset.bmp", 10, 4, 0xFFFFFFF0u, "BMP"},
                               TBmpPatch{"bmp-header/infosize.bmp", 14, 4, 0xFFFF, "BMP"}}) {
        TBytes patched = bmp;
        (p.Size == 2 ? PutU16 : PutU32)(patched, p.At, p.Value);
        picture(p.Path, patched);
        add(p.Path, TBrokenCase::Error, p.Text);
    }

    // PNG, TIFF and raw pictures: good ones, cut short, and another kind's bytes.
    const auto cutShort = [&](const std::string& path, size_t keep) {
        TBytes bytes = zv::test::ReadBytes(root + path);
        bytes.resize(std::min(bytes.size(), keep));
        Put(root + path, bytes);
    };
    const zv::test::TSamples samples16 = zv::test::MakeSamples(16, 16, 3, 65535);
    const TBytes png = zv::test::WritePng(samples16, PNG_COLOR_TYPE_RGB, false);
    picture("png-good/png16.png", png);
    add("png-good/png16.png", TBrokenCase::Result);
    picture("png-truncated/pnghalf.png", TBytes(png.begin(), png.begin() + long(png.size() / 2)));
    add("png-truncated/pnghalf.png", TBrokenCase::Error, "PNG");
    picture("png-is-jpeg/pngjpeg.png", jpeg);
    add("png-is-jpeg/pngjpeg.png", TBrokenCase::Error, "Not a PNG file");
    fs::create_directories(root + "tiff-good");
    zv::test::WriteTiff(root + "tiff-good/tifflzw.tif", samples16, COMPRESSION_LZW, true);
    Put(root + "tiff-good/zvl.ini", Line("tifflzw.tif"));
    add("tiff-good/tifflzw.tif", TBrokenCase::Result);
    fs::create_directories(root + "tiff-truncated");
    zv::test::WriteTiff(root + "tiff-truncated/tiffhalf.tif", samples16, COMPRESSION_NONE, false);
    cutShort("tiff-truncated/tiffhalf.tif", 700);
    Put(root + "tiff-truncated/zvl.ini", Line("tiffhalf.tif"));
    add("tiff-truncated/tiffhalf.tif", TBrokenCase::Error, "TIFF");
    fs::create_directories(root + "raw-good");
    // The raw converter takes no sensor narrower than 22 photosites.
    zv::test::WriteDng(root + "raw-good/sensor.dng", 32, 32);
    Put(root + "raw-good/zvl.ini", Line("sensor.dng"));
    add("raw-good/sensor.dng", TBrokenCase::Result);
    fs::create_directories(root + "raw-truncated");
    zv::test::WriteDng(root + "raw-truncated/rawhalf.dng", 32, 32);
    cutShort("raw-truncated/rawhalf.dng", 200);
    Put(root + "raw-truncated/zvl.ini", Line("rawhalf.dng"));
    add("raw-truncated/rawhalf.dng", TBrokenCase::Error, "raw");
    picture("raw-is-bmp/rawbmp.nef", bmp);
    add("raw-is-bmp/rawbmp.nef", TBrokenCase::Error, "raw");

    // Settings files, all with the good picture.
    // Each photograph is named after its folder, so that no two share a
    // result file name.
    const auto settings = [&](const std::string& folder, const std::string& ini) {
        Put(root + folder + "/" + folder + ".jpg", jpeg);
        Put(root + folder + "/zvl.ini", ini);
        return folder + "/" + folder + ".jpg";
    };
    add(settings("ini-bom", "\xEF\xBB\xBF" + Line("ini-bom.jpg")), TBrokenCase::Result);
    add(settings("ini-nul", Line("ini-nul.jpg", std::string("8\0", 2))), TBrokenCase::Error,
        "settings line");
    add(settings("ini-radius", Line("ini-radius.jpg", "8", "2147483647")), TBrokenCase::Error,
        "radius");
    add(settings("ini-center", Line("ini-center.jpg", "-2000000")), TBrokenCase::Error, "centre");
    add(settings("ini-north", Line("ini-north.jpg", "8", "8", "1e17")), TBrokenCase::Error,
        "north");
    add(settings("ini-short", "ini-short.jpg\t0.5\t1\t1\r\n"), TBrokenCase::Error, "settings line");
    add(settings("ini-text", Line("ini-text.jpg", "eight")), TBrokenCase::Error, "settings line");
    add(settings("ini-spaces",
                 "ini-spaces.jpg 0.500 1.000 1.000 1.000 8 8 8 0.000 100 0 180.00\r\n"),
        TBrokenCase::Warning, "no line");
    add(settings("ini-case", Line("INI-CASE.JPG")), TBrokenCase::Warning, "no line");
    {
        std::string utf16 = "\xFF\xFE";
        for (char c : Line("ini-utf16.jpg")) {
            utf16 += c;
            utf16 += '\0';
        }
        add(settings("ini-utf16", utf16), TBrokenCase::Warning, "no line");
    }

    // Names that would break a tab-separated table. A settings line cannot
    // hold a TAB or a line end in its name, so those two have none.
    for (const std::string name : {"tab\tname.jpg", "new\nline.jpg", "back\\slash.jpg"})
        Put(root + "names/" + name, jpeg);
    Put(root + "names/zvl.ini", Line("back\\slash.jpg"));
    add("names/tab\tname.jpg", TBrokenCase::Warning, "no line");
    add("names/new\nline.jpg", TBrokenCase::Warning, "no line");
    add("names/back\\slash.jpg", TBrokenCase::Result);

    // Folders with nothing to analyse.
    fs::create_directories(root + "empty");
    Put(root + "no-photographs/notes.txt", "nothing to see\n");
    fs::create_directories(root + "folder-named-like-a-photograph/dir.jpg");
    return cases;
}

} // namespace zv::batch::test
