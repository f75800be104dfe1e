// SPDX-License-Identifier: MIT
#include "tools/batch/MemoryBudget.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace zv::batch {
namespace {

using namespace std::chrono_literals;

TEST(MemoryBudget, GrowsAHoldingWhileTheBudgetLastsAndKeepsALargerOne) {
    TMemoryBudget budget(100);
    int64_t a = 0, b = 0;
    EXPECT_TRUE(budget.Cover(a, 60));
    EXPECT_EQ(a, 60);
    EXPECT_TRUE(budget.Cover(a, 30)); // what a holds already covers it
    EXPECT_EQ(a, 60);
    EXPECT_TRUE(budget.Cover(b, 40));
    EXPECT_TRUE(budget.Cover(a, 60));
    budget.GiveBack(a);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(budget.Cover(b, 100));
}

// A worker that cannot grow gives its holding back (it must free its
// bitmaps) and goes on only when another gives back enough.
TEST(MemoryBudget, WaitsWithNothingHeldUntilAnotherGivesBack) {
    TMemoryBudget budget(100);
    int64_t a = 0, b = 0;
    ASSERT_TRUE(budget.Cover(a, 70));
    ASSERT_TRUE(budget.Cover(b, 20));
    std::atomic<bool> covered{false};
    bool kept = true;
    std::thread grower([&] {
        kept = budget.Cover(b, 50);
        covered = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(covered);
    budget.GiveBack(a);
    grower.join();
    EXPECT_FALSE(kept);
    EXPECT_EQ(b, 50);
}

// One photograph larger than the whole budget still runs, alone; and two
// workers that both want to grow beyond the budget never wait for each other.
TEST(MemoryBudget, APhotographLargerThanTheBudgetRunsAlone) {
    TMemoryBudget budget(100);
    std::vector<std::thread> workers;
    std::atomic<int> running{0};
    std::atomic<bool> crowded{false};
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            int64_t holding = 0;
            for (int i = 0; i < 20; ++i) {
                const int64_t needed = (i + w) % 3 ? 60 : 150;
                budget.Cover(holding, needed);
                const int others = running++;
                if (needed > 100 && others > 0)
                    crowded = true;
                std::this_thread::sleep_for(1ms);
                --running;
            }
            budget.GiveBack(holding);
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_FALSE(crowded);
    int64_t holding = 0;
    EXPECT_TRUE(budget.Cover(holding, 100)); // everything was given back
}

} // namespace
} // namespace zv::batch
