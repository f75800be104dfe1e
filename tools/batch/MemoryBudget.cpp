// SPDX-License-Identifier: MIT
#include "tools/batch/MemoryBudget.h"

#include <algorithm>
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

void TMemoryBudget::HoldAll(int64_t& holding) {
    std::unique_lock<std::mutex> lock(Mutex);
    Free += holding;
    Held -= holding;
    holding = 0;
    Released.notify_all();
    Released.wait(lock, [&] { return Held == 0; });
    Free -= Total;
    Held += Total;
    holding = Total;
}

void TMemoryBudget::Shrink(int64_t& holding, int64_t bytes) {
    const std::lock_guard<std::mutex> lock(Mutex);
    if (bytes >= holding)
        return;
    Free += holding - bytes;
    Held -= holding - bytes;
    holding = bytes;
    Released.notify_all();
}

TRunMemory RunMemory(const TMemoryRoom& room, int threads) {
    // A quarter of the largest value, so that sums of holdings cannot overflow.
    int64_t least = std::numeric_limits<int64_t>::max() / 4;
    if (room.Physical)
        least = std::min(least, *room.Physical);
    if (room.AddressSpace)
        least = std::min(least, std::max<int64_t>(0, *room.AddressSpace -
                                                         int64_t(threads) * kThreadAddressSpace));
    return {least / 4 * 3, least};
}

} // namespace zv::batch
