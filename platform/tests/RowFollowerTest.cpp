// SPDX-License-Identifier: MIT
#include "platform/RowFollower.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// Records the ranges it is given; checks each starts where the last ended.
struct TRangeLog {
    void operator()(int first, int count) {
        if (first != Next || count <= 0)
            ++Gaps;
        Next = first + count;
        ++Calls;
    }
    int Next = 0;
    int Calls = 0;
    int Gaps = 0;
};

TEST(RowFollowerTest, HandlesEveryRowOnceInOrderForImageAfterImage) {
    TRowFollower follower;
    for (const int height : {0, 1, 16, 1000, 37}) {
        TRangeLog log;
        follower.Begin(log);
        for (int rows = 1; rows <= height; rows += 3)
            follower.RowsReady(rows);
        follower.RowsReady(height);
        follower.RowsReady(height / 2); // never goes back
        follower.Finish();
        EXPECT_EQ(log.Next, height) << height;
        EXPECT_EQ(log.Gaps, 0) << height;
        EXPECT_EQ(log.Calls > 0, height > 0) << height;
    }
}

TEST(RowFollowerTest, ScopeWaitsForTheRowsWhenAnExceptionLeavesIt) {
    TRowFollower follower;
    std::vector<int> written(500, 0);
    auto write = [&](int first, int count) {
        for (int y = first; y < first + count; ++y)
            written[size_t(y)] = y + 1;
    };
    try {
        const TRowFollowerScope scope(follower, write);
        follower.RowsReady(400);
        throw std::runtime_error("decode failed");
    } catch (const std::runtime_error&) {
    }
    // Every row made ready was written before the scope let the exception on.
    for (int y = 0; y < 400; ++y)
        ASSERT_EQ(written[size_t(y)], y + 1) << y;
    EXPECT_EQ(written[400], 0);
}

} // namespace
} // namespace zv
