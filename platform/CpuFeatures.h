#pragma once

namespace zv {

// Whether the processor runs AVX2 code, for the few row kernels that have an
// AVX2 form beside their portable one (chosen at run time, since the build
// targets plain x86-64).
#if defined(__x86_64__) && defined(__GNUC__)
#define ZV_HAVE_AVX2_KERNELS 1
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace zv
