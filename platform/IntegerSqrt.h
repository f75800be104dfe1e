// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>

namespace zv {

// floor(sqrt(m)) for 0 <= m < 2^53, exact: the double estimate is corrected
// by integer squares.
inline int64_t FloorSqrt(int64_t m) {
    int64_t s = int64_t(std::sqrt(double(m)));
    while (s * s > m)
        --s;
    while ((s + 1) * (s + 1) <= m)
        ++s;
    return s;
}

// The smallest s >= 0 with s * s >= m.
inline int64_t CeilSqrt(int64_t m) {
    if (m <= 0)
        return 0;
    const int64_t s = FloorSqrt(m);
    return s * s == m ? s : s + 1;
}

} // namespace zv
