// SPDX-License-Identifier: MIT
#include "tools/batch/MemoryBudget.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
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

// One photograph larger than the whole budget still runs, alone: no other
// photograph runs while it does, whichever starts first; and workers that
// want to grow beyond the budget never wait for each other.
TEST(MemoryBudget, APhotographLargerThanTheBudgetRunsAlone) {
    TMemoryBudget budget(100);
    std::mutex mutex;
    int running = 0;    // photographs between Cover and the end of their work
    bool large = false; // whether one of them is larger than the budget
    bool crowded = false;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&budget, &mutex, &running, &large, &crowded, w] {
            int64_t holding = 0;
            for (int i = 0; i < 20; ++i) {
                const int64_t needed = (i + w) % 3 ? 60 : 150;
                budget.Cover(holding, needed);
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (running > 0 && (large || needed > 100))
                        crowded = true;
                    ++running;
                    large = large || needed > 100;
                }
                std::this_thread::sleep_for(1ms);
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    --running;
                    if (needed > 100)
                        large = false;
                }
            }
            budget.GiveBack(holding);
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_FALSE(crowded);
    int64_t holding = 0;
    EXPECT_TRUE(budget.Cover(holding, 100)); // everything was given back
}

// A photograph that ran out of memory beside others runs again alone: its
// worker holds the whole budget only once the others gave theirs back.
TEST(MemoryBudget, HoldingAllWaitsForTheOthersAndShrinksAfterwards) {
    TMemoryBudget budget(100);
    int64_t a = 0, b = 0;
    ASSERT_TRUE(budget.Cover(a, 30));
    ASSERT_TRUE(budget.Cover(b, 40));
    std::atomic<bool> alone{false};
    std::thread retry([&] {
        budget.HoldAll(a);
        alone = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(alone);
    budget.GiveBack(b);
    retry.join();
    EXPECT_EQ(a, 100);
    budget.Shrink(a, 30);
    EXPECT_EQ(a, 30);
    EXPECT_TRUE(budget.Cover(b, 70));
}

struct TRoomCase {
    const char* What;
    TMemoryRoom Room;
    int Threads;
    TRunMemory Expected;
};

void PrintTo(const TRoomCase& c, std::ostream* os) {
    *os << c.What;
}

class RunMemoryOf : public testing::TestWithParam<TRoomCase> {};

TEST_P(RunMemoryOf, IsThreeQuartersOfTheLeastRoom) {
    const TRunMemory memory = RunMemory(GetParam().Room, GetParam().Threads);
    EXPECT_EQ(memory.Budget, GetParam().Expected.Budget);
    EXPECT_EQ(memory.Room, GetParam().Expected.Room);
}

constexpr int64_t MiB = int64_t(1) << 20;

INSTANTIATE_TEST_SUITE_P(
    Rooms, RunMemoryOf,
    testing::ValuesIn(std::vector<TRoomCase>{
        {"physical memory only", {2048 * MiB, {}}, 8, {1536 * MiB, 2048 * MiB}},
        // Each thread's stack and allocator arena take address space too.
        {"an address-space limit less the threads' own",
         {8192 * MiB, 4096 * MiB},
         8,
         {(4096 - 8 * 72) * MiB / 4 * 3, (4096 - 8 * 72) * MiB}},
        {"threads beyond the address space", {{}, 100 * MiB}, 4, {0, 0}},
        {"nothing known",
         {{}, {}},
         4,
         {std::numeric_limits<int64_t>::max() / 4 / 4 * 3,
          std::numeric_limits<int64_t>::max() / 4}},
    }));

} // namespace
} // namespace zv::batch
