// SPDX-License-Identifier: MIT
#pragma once

#include "model/uSky.h"
#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zv::test {

// Colour of pixel (x, y) of a test picture: true is white, false black.
using TPixelRule = std::function<bool(int x, int y)>;

// Writes an uncompressed 24-bit BMP of width x height pixels.
void WriteBmp(const std::string& path, int width, int height, const TPixelRule& white);

// The file's lines, split at CR LF; fails the test on a bare CR or LF.
std::vector<std::string> CrLfLines(const std::string& bytes);

// A sky model at 100 % reduction and a scratch folder.
class SkyTest : public testing::Test {
protected:
    SkyTest() { Sky.SetReduction(100); }

    std::string PathOf(const std::string& name) const {
        return Dir.filePath(name.c_str()).toStdString();
    }
    // Writes a picture of the given size and loads it into Sky.
    void LoadPicture(int width, int height, const TPixelRule& white);
    // A picture whose pixels are white exactly where the web puts them in one
    // of the chosen cells, so each cell samples as fully open or closed.
    void LoadCellPattern(const TGridLoc& loc, const std::function<bool(int cell)>& open);

    QTemporaryDir Dir;
    TSky Sky;
};

} // namespace zv::test
