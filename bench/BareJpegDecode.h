#pragma once

#include <cstdint>
#include <vector>

namespace zv::bench {

// The baseline of the speed goals: a plain full-size libjpeg-turbo decode of
// an in-memory JPEG into pixels (resized to width x height x 3 on first use),
// with the decoder's defaults and no error handling beyond libjpeg's own.
void BareJpegDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels);

} // namespace zv::bench
