// SPDX-License-Identifier: MIT
#include "BareJpegDecode.h"

namespace zv::bench {

// Times repeated decodes into one buffer, kept across iterations so that later ones reuse its
// memory.
void MeasureBareJpegDecode(benchmark::State& state, const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        BareJpegDecode(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace zv::bench
