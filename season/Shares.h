// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

namespace zv {

// Runs work(from, to) over 0..count in up to eight contiguous shares of at
// least minShare items, one on the calling thread and the others on threads
// of their own, and returns when all are done. The shares write disjoint
// items, so the result is the same as one pass.
void InShares(size_t count, size_t minShare, const std::function<void(size_t, size_t)>& work);

} // namespace zv
