// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport/PlainJpeg.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace zv::bench {

// The baseline of the speed goals: a plain full-size libjpeg-turbo decode of
// an in-memory JPEG into pixels (resized to width x height x 3 on first use).
inline void BareJpegDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels) {
    test::DecodePlainJpeg(jpeg, pixels);
}

// The baseline as a benchmark body: jpeg decoded once per iteration.
void MeasureBareJpegDecode(benchmark::State& state, const std::vector<uint8_t>& jpeg);

} // namespace zv::bench
