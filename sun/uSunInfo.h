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

    // Same month, day and exactly the same latitude; the results are not compared.
    bool IsSame(const TSunInfo& other) const {
        return Month == other.Month && Day == other.Day && Latitude == other.Latitude;
    }
};

} // namespace zv
