// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zv::test {

// Decoding with plain libjpeg, independent of the code under test, with the
// decoder's defaults and no error handling beyond libjpeg's own.

// Blue, green, red bytes row after row into pixels (resized to width x
// height x 3, so that a reused vector keeps its memory): also the baseline
// of the speed goals.
void DecodePlainJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels);
// The pixels as a bitmap.
std::unique_ptr<TBitmap> DecodeWithLibjpeg(const std::vector<uint8_t>& jpeg);
// One byte per pixel, grayscale output.
std::vector<uint8_t> DecodeGrayWithLibjpeg(const std::vector<uint8_t>& jpeg);

} // namespace zv::test
