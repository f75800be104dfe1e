// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

// Bytes a large block is rounded to and aligned on: a transparent huge page.
constexpr size_t kLargeBlockGrain = size_t(2) << 20;

// An uninitialised block of memory for a large buffer that is kept and
// reused, such as a worker's black/white image. From 2 MiB up it is mapped
// on its own at a 2 MiB boundary, its size rounded up to whole 2 MiB, and on
// Linux asked to be backed by transparent huge pages: the kernel then faults
// it in 2 MiB at a time rather than 4 KiB, which matters when a dozen
// workers of one process each fault in their buffers at once. Smaller
// blocks, and every block elsewhere, come from operator new. Pages nobody
// writes are never faulted in either way.
class TLargeBlock {
public:
    TLargeBlock() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit TLargeBlock(size_t bytes);
    ~TLargeBlock();
    TLargeBlock(TLargeBlock&& other) noexcept;
    TLargeBlock& operator=(TLargeBlock&& other) noexcept;
    TLargeBlock(const TLargeBlock&) = delete;
    TLargeBlock& operator=(const TLargeBlock&) = delete;

    uint8_t* Data() const { return Bytes; }
    // The bytes asked for, or more; 0 for an empty block.
    size_t Size() const { return Capacity; }
    // Lets the memory go; the block is then empty.
    void Reset();

private:
    uint8_t* Bytes = nullptr;
    size_t Capacity = 0;
    bool Mapped = false; // on its own mapping, not from operator new
};

// Asks that the whole 2 MiB pages within bytes at data be backed by
// transparent huge pages, for a large buffer another allocator gave (a
// std::vector's). Only a hint: nothing happens off Linux or when the kernel
// declines.
void AdviseHugePages(void* data, size_t bytes);

} // namespace zv
