// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace zv {

// One day at one latitude, with the minutes the sun-track analysis counts.
class TSunInfo {
public:
    int32_t Month = 0;
    int32_t Day = 0;
    double Latitude = 0.0;   // degrees, negative south
    int32_t DayLength = 0;   // minutes from sunrise to sunset
    int32_t Penetration = 0; // minutes of direct-beam penetration
    int32_t Unknown = 0;     // minutes with the sun on an unknown pixel

    // Same month, day and exactly the same latitude; the results are not compared.
    bool IsSame(const TSunInfo& other) const {
        return Month == other.Month && Day == other.Day && Latitude == other.Latitude;
    }
};

// The sun panel's rule for a day it draws: latitude -89.9 to 89.9, month 1 to
// 12 and a day of that month in a year of 365 days (February has 28).
inline bool IsValidSunDay(int32_t month, int32_t day, double latitude) {
    static constexpr int32_t kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!(latitude >= -89.9 && latitude <= 89.9))
        return false;
    if (month < 1 || month > 12)
        return false;
    return day >= 1 && day <= kMonthLength[month - 1];
}

} // namespace zv
