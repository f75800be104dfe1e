// SPDX-License-Identifier: MIT
#include "tools/batch/MemoryBudget.h"

#include "platform/MemoryInfo.h"

#include <limits>

namespace zv::batch {

bool TMemoryBudget::Cover(int64_t& holding, int64_t needed) {
    std::unique_lock<std::mutex> lock(Mutex);
    if (needed <= holding) {
        if (Free >= 0)
            return true;
        // Overdrawn by a photograph that ran alone: hold only what this one
        // needs, so that the others can go on.
        Free += holding - needed;
        Held -= holding - needed;
        holding = needed;
        Released.notify_all();
        return false;
    }
    if (needed - holding <= Free) {
        Free -= needed - holding;
        Held += needed - holding;
        holding = needed;
        return true;
    }
    Free += holding;
    Held -= holding;
    holding = 0;
    Released.notify_all();
    Released.wait(lock, [&] { return needed <= Free || Held == 0; });
    Free -= needed; // below zero only for a photograph running alone
    Held += needed;
    holding = needed;
    return false;
}

void TMemoryBudget::GiveBack(int64_t& holding) {
    const std::lock_guard<std::mutex> lock(Mutex);
    Free += holding;
    Held -= holding;
    holding = 0;
    Released.notify_all();
}

int64_t RunMemoryBudget() {
    const std::optional<int64_t> available = AvailableMemoryBytes();
    // A quarter of the largest value, so that sums of holdings cannot overflow.
    return available ? *available / 4 * 3 : std::numeric_limits<int64_t>::max() / 4;
}

} // namespace zv::batch
