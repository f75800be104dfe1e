// SPDX-License-Identifier: MIT
#include "sun/uSunInfo.h"

#include "TestDays.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using test::Day;

// Checks the day record on its own: a new one starts from zeros, and its comparison looks at the
// request and not at the results.
TEST(SunInfo, NewRecordIsAllZero) {
    const TSunInfo info;
    EXPECT_EQ(info.Month, 0);
    EXPECT_EQ(info.Day, 0);
    EXPECT_EQ(info.Latitude, 0.0);
    EXPECT_EQ(info.DayLength, 0);
    EXPECT_EQ(info.Penetration, 0);
}

// The differing results in b must not matter, while a latitude off by 0.00000001 must, since there
// is no tolerance.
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
