// SPDX-License-Identifier: MIT
#include "season/Shares.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zv {

namespace {

// Splits a range into contiguous shares and runs them on parallel threads.
constexpr size_t kMaxShares = 8;

} // namespace

void InShares(size_t count, size_t minShare, const std::function<void(size_t, size_t)>& work) {
    // hardware_concurrency may return 0 when the number is unknown.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t shares = std::max<size_t>(
        1, std::min({kMaxShares, processors, count / std::max<size_t>(1, minShare)}));
    // Rounded up so the shares cover count: 10 items in 4 shares give 3, 3, 3 and 1.
    const size_t share = (count + shares - 1) / shares;
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < shares; ++k)
        helpers.emplace_back(work, std::min(k * share, count), std::min((k + 1) * share, count));
    work(0, std::min(share, count));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zv
