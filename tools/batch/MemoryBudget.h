// SPDX-License-Identifier: MIT
#pragma once

#include "platform/MemoryInfo.h"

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
    explicit TMemoryBudget(int64_t bytes) : Total(bytes), Free(bytes) {}

    // Makes holding cover needed bytes. Returns true when the holding grew
    // (or already sufficed) without being given back first, false when the
    // worker must free what it held first: it waited, or the budget is
    // overdrawn and the holding shrank to needed.
    bool Cover(int64_t& holding, int64_t needed);
    // Gives the whole holding back.
    void GiveBack(int64_t& holding);
    // Makes holding the whole budget once nothing else is held, so that
    // the worker runs alone: for a photograph that ran out of memory
    // beside others.
    void HoldAll(int64_t& holding);
    // Gives back what holding has beyond bytes.
    void Shrink(int64_t& holding, int64_t bytes);

private:
    std::mutex Mutex;
    std::condition_variable Released;
    const int64_t Total;
    int64_t Free;
    int64_t Held = 0; // by all workers
};

// Address space each thread of a run takes besides its photographs: its
// stack and the arena that the allocator reserves for it.
inline constexpr int64_t kThreadAddressSpace = int64_t(72) << 20;

struct TRunMemory {
    // What the workers' photographs may hold at once: three quarters of the
    // room, leaving the rest to the system and the program's own needs.
    int64_t Budget = 0;
    // What one photograph may need at most, running alone; more is
    // refused rather than the process killed or failing in the middle.
    int64_t Room = 0;
};

// The memory of a run with threads threads in the room given (MemoryRoom);
// unlimited where the room cannot be told.
TRunMemory RunMemory(const TMemoryRoom& room, int threads);

} // namespace zv::batch
