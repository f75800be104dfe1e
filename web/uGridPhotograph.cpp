// SPDX-License-Identifier: MIT
#include "web/uGrid.h"

#include "image/uPhotograph.h"

namespace zv {

// Cells get their openness from the photograph's `BWImageRef()`; too small an array throws
// `std::invalid_argument`.
void TGrid::SampleCells(TPhotograph& photograph, TCells& cells) const {
    SampleCells(photograph.BWImageRef(), cells);
}

} // namespace zv
