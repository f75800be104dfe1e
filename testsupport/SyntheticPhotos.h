// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport/ScratchFolder.h"

#include <string>

namespace zv::test {

// A synthetic upward photograph of width x height pixels: bright sky with
// dark, soft-edged canopy blobs whose layout depends on seed.
void WriteTestJpeg(const std::string& path, int seed, int width = 1200, int height = 1000);
void WriteTestBmp(const std::string& path, int seed, int width = 1200, int height = 1000);

// Writes count synthetic canopy photographs of width x height as JPEGs
// (photo1000.jpg, ...) into folder (which exists): sky with rings and
// stripes of canopy, a different pattern in each, for the speed runs.
void WriteSyntheticPhotos(const std::string& folder, int count, int width, int height);

// A scratch folder holding such photographs, removed with the object.
class TPhotoFolder {
public:
    TPhotoFolder(int count, int width, int height);
    // The folder with a trailing '/'.
    const std::string& Path() const { return Scratch.Path(); }

private:
    TScratchFolder Scratch;
};

} // namespace zv::test
