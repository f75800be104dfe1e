// SPDX-License-Identifier: MIT
#include "platform/MemoryInfo.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(MemoryInfo, ReadsMemAvailableAndNothingElse) {
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemTotal:       24000000 kB\n"
                                         "MemFree:         1000 kB\n"
                                         "MemAvailable:    2048 kB\n"),
              std::optional<int64_t>(2048 * 1024));
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemTotal: 24000000 kB\nMemFree: 1000 kB\n"),
              std::nullopt);
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemAvailable: lots\n"), std::nullopt);
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemAvailable: 99999999999999999 kB\n"), std::nullopt);
    EXPECT_GT(AvailableMemoryBytes().value_or(1), 0); // this machine, where it can tell
}

} // namespace
} // namespace zv
