// SPDX-License-Identifier: MIT
#include "platform/LargeBlock.h"

#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zv {

namespace {

// Owns large buffers and chooses where their memory comes from: on Linux a request of at least one
// grain gets its own aligned mapping, and other requests use new[]. Mapped records the choice, and
// Reset, which the destructor and move assignment also call, releases the memory to match, so
// Bytes, Capacity and Mapped have to change together.
size_t RoundUpToGrain(size_t bytes) {
    return (bytes + kLargeBlockGrain - 1) / kLargeBlockGrain * kLargeBlockGrain;
}

#ifdef __linux__
// A mapping of size bytes (whole grains) starting on a grain boundary: one
// grain more is mapped and what lies outside the aligned part given back.
uint8_t* MapAligned(size_t size) {
    // mmap aligns only to ordinary pages; the spare grain ensures that an aligned start fits. For
    // 4 MiB with the mapping placed at 3 MiB, 3 to 9 is mapped, 4 to 8 is kept, and 3 to 4 and 8
    // to 9 are given back.
    const size_t mapped = size + kLargeBlockGrain;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t first = uintptr_t(start);
    const uintptr_t aligned = (first + kLargeBlockGrain - 1) / kLargeBlockGrain * kLargeBlockGrain;
    if (aligned > first)
        munmap(start, aligned - first);
    const uintptr_t end = first + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    AdviseHugePages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<uint8_t*>(aligned);
}
#endif

} // namespace

TLargeBlock::TLargeBlock(size_t bytes) {
    if (bytes == 0)
        return;
#ifdef __linux__
    if (bytes >= kLargeBlockGrain) {
        const size_t size = RoundUpToGrain(bytes);
        Bytes = MapAligned(size);
        // Holds the rounded size, not the size asked for, because Reset passes it to munmap as the
        // mapping's length.
        Capacity = size;
        Mapped = true;
        return;
    }
#endif
    // Not value-initialised: pages nobody writes are never faulted in.
    Bytes = new uint8_t[bytes];
    Capacity = bytes;
}

TLargeBlock::~TLargeBlock() {
    Reset();
}

TLargeBlock::TLargeBlock(TLargeBlock&& other) noexcept
    : Bytes(std::exchange(other.Bytes, nullptr)), Capacity(std::exchange(other.Capacity, 0)),
      Mapped(std::exchange(other.Mapped, false)) {}

TLargeBlock& TLargeBlock::operator=(TLargeBlock&& other) noexcept {
    if (this != &other) {
        // The old memory must go before its pointer is overwritten. Without the self-assignment
        // check, this would free the very block being moved.
        Reset();
        Bytes = std::exchange(other.Bytes, nullptr);
        Capacity = std::exchange(other.Capacity, 0);
        Mapped = std::exchange(other.Mapped, false);
    }
    return *this;
}

void TLargeBlock::Reset() {
    if (!Bytes)
        return;
#ifdef __linux__
    if (Mapped)
        munmap(Bytes, Capacity);
    else
        delete[] Bytes;
#else
    delete[] Bytes;
#endif
    Bytes = nullptr;
    Capacity = 0;
    Mapped = false;
}

void AdviseHugePages(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t first = uintptr_t(data);
    // Rounds the start up and the end down, so nothing outside the buffer is advised: a buffer
    // from 1 to 5 MiB gives 2 to 4, and one holding no whole grain gives an empty range.
    const uintptr_t start = (first + kLargeBlockGrain - 1) / kLargeBlockGrain * kLargeBlockGrain;
    const uintptr_t end = (first + bytes) / kLargeBlockGrain * kLargeBlockGrain;
    if (data && end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace zv
