// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {

// Truncation toward zero of a computed position, count or clock value.
// Values beyond the 32-bit range saturate and NaN gives 0, so that a settings
// file with absurd numbers cannot make a float-to-int conversion undefined.
inline int32_t Trunc(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

inline int32_t Trunc(long double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0L)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0L)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

} // namespace zv
