// SPDX-License-Identifier: MIT
#pragma once

#include "sun/uSunInfo.h"

#include <cstdint>

namespace zv::test {

// A day request as the sun panel makes it; the results stay zero.
inline TSunInfo Day(int32_t month, int32_t day, double latitude) {
    TSunInfo info;
    info.Month = month;
    info.Day = day;
    info.Latitude = latitude;
    return info;
}

} // namespace zv::test
