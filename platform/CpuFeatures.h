// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>

namespace zv {

// Whether the AVX2 forms of the few row kernels that have one may run; tests
// switch them off to check the portable forms on any processor.
inline std::atomic<bool>& Avx2KernelsAllowed() {
    static std::atomic<bool> allowed{true};
    return allowed;
}

// Whether the processor runs AVX2 code, for the row kernels that have an AVX2
// form beside their portable one (chosen at run time, since the build targets
// plain x86-64).
#if defined(__x86_64__) && defined(__GNUC__)
#define ZV_HAVE_AVX2_KERNELS 1
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && Avx2KernelsAllowed().load(std::memory_order_relaxed);
}
#endif

} // namespace zv
