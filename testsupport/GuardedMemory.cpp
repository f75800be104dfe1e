// SPDX-License-Identifier: MIT
#include "testsupport/GuardedMemory.h"

#include <cstdint>
#include <stdexcept>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zv::test {

namespace {

// Places a block of memory directly before a page that may not be accessed, on Windows and on
// POSIX systems. The constructor rounds the size up to whole pages, maps one more as the guard and
// protects it; the destructor releases the whole mapping. Protection works on whole pages, so the
// page size is asked of the system.
size_t PageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return size_t(sysconf(_SC_PAGESIZE));
#endif
}

} // namespace

TGuardedMemory::TGuardedMemory(size_t size) {
    const size_t page = PageSize();
    // With pages of 4096 bytes, a size of 5000 takes 2 data pages and a mapping of 12288 bytes. A
    // size of 0 takes only the guard.
    const size_t dataPages = (size + page - 1) / page;
    MappingSize = (dataPages + 1) * page;
    uint8_t* guard = nullptr;
#ifdef _WIN32
    Mapping = VirtualAlloc(nullptr, MappingSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (Mapping == nullptr)
        throw std::runtime_error("cannot map guarded memory");
    guard = static_cast<uint8_t*>(Mapping) + dataPages * page;
    DWORD old = 0;
    if (!VirtualProtect(guard, page, PAGE_NOACCESS, &old))
        throw std::runtime_error("cannot protect the guard page");
#else
    Mapping =
        mmap(nullptr, MappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapping == MAP_FAILED) {
        Mapping = nullptr;
        throw std::runtime_error("cannot map guarded memory");
    }
    guard = static_cast<uint8_t*>(Mapping) + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        // The destructor does not run when a constructor throws, so the mapping is released here.
        munmap(Mapping, MappingSize);
        throw std::runtime_error("cannot protect the guard page");
    }
#endif
    // Counted back from the guard, so spare bytes lie in front: 3192 of them for size 5000. The
    // start is therefore aligned only as far as the size allows.
    Start = guard - size;
}

TGuardedMemory::~TGuardedMemory() {
#ifdef _WIN32
    VirtualFree(Mapping, 0, MEM_RELEASE);
#else
    munmap(Mapping, MappingSize);
#endif
}

} // namespace zv::test
