// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

namespace zv {

// The end of the run that starts at first along a row: the last x in
// first..last for which same(x) holds, where same holds from first up to the
// run's end and not after it (same(first) is taken as true). Gallops from
// first + step, then bisects, so a row costs a few calls per run.
template <class TSame> int64_t RunEnd(int64_t first, int64_t last, int64_t step, TSame same) {
    int64_t good = first;
    int64_t bad = last + 1;
    for (int64_t probe = std::min(first + step, last); good < last;) {
        if (same(probe)) {
            good = probe;
            probe = std::min(first + 2 * (probe - first), last);
        } else {
            bad = probe;
            break;
        }
    }
    while (bad - good > 1) {
        const int64_t mid = good + (bad - good) / 2;
        (same(mid) ? good : bad) = mid;
    }
    return good;
}

} // namespace zv
