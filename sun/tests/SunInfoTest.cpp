#include "sun/uSunInfo.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TSunInfo Day(int32_t month, int32_t day, double latitude) {
    TSunInfo info;
    info.Month = month;
    info.Day = day;
    info.Latitude = latitude;
    return info;
}

TEST(SunInfo, NewRecordIsAllZero) {
    const TSunInfo info;
    EXPECT_EQ(info.Month, 0);
    EXPECT_EQ(info.Day, 0);
    EXPECT_EQ(info.Latitude, 0.0);
    EXPECT_EQ(info.DayLength, 0);
    EXPECT_EQ(info.Penetration, 0);
}

TEST(SunInfo, IsSameComparesDateAndExactLatitudeOnly) {
    const TSunInfo a = Day(9, 20, 35.5);
    TSunInfo b = Day(9, 20, 35.5);
    b.DayLength = 718;
    b.Penetration = 12;
    EXPECT_TRUE(a.IsSame(b));
    EXPECT_FALSE(a.IsSame(Day(9, 20, 35.50000001)));
    EXPECT_FALSE(a.IsSame(Day(9, 21, 35.5)));
    EXPECT_FALSE(a.IsSame(Day(10, 20, 35.5)));
}

} // namespace
} // namespace zv
