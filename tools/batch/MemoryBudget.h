// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zv::batch {

// The bytes that the workers' photographs may hold at once. Each worker
// keeps a holding that covers its sky model's bitmaps, which it keeps from
// one photograph to the next. A photograph that needs more than the holding
// grows it when the budget allows; otherwise the worker gives its holding
// back (and frees its bitmaps) and waits until enough is free, or until
// nothing else is held at all, so one photograph larger than the whole
// budget still runs, alone. A waiting worker holds nothing, so workers can
// never wait for each other in a circle.
class TMemoryBudget {
public:
    explicit TMemoryBudget(int64_t bytes) : Free(bytes) {}

    // Makes holding cover needed bytes. Returns true when the holding grew
    // (or already sufficed) without being given back first, false when the
    // worker must free what it held first: it waited, or the budget is
    // overdrawn and the holding shrank to needed.
    bool Cover(int64_t& holding, int64_t needed);
    // Gives the whole holding back.
    void GiveBack(int64_t& holding);

private:
    std::mutex Mutex;
    std::condition_variable Released;
    int64_t Free;
    int64_t Held = 0; // by all workers
};

// The budget of a run: three quarters of the memory available at its start,
// leaving the rest to the system and the program's own needs; unlimited where
// the available memory cannot be told.
int64_t RunMemoryBudget();

} // namespace zv::batch
