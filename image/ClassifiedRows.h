// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zv {

// Told the rows of a photograph's black/white image as a decode classifies
// them, one byte a pixel (0 canopy, 255 sky): work on them that is cheapest
// while a row is still in the cache, done on the decode's second thread when
// it has one. Neither call may throw.
class TClassifiedRows {
public:
    // A decode starts classifying a black/white image of width x height that
    // the photograph will have as its version (TPhotograph::BWImageVersion);
    // Row follows for every row, in order, unless the decode fails.
    virtual void Start(int width, int height, uint64_t version) = 0;
    virtual void Row(int y, const uint8_t* sky) = 0;

protected:
    ~TClassifiedRows() = default;
};

} // namespace zv
