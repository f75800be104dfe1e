// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace zv::test {

// Writable memory of a given size whose end meets an inaccessible page, so
// that any read or write past the end faults at once, in every build and not
// only under the address sanitizer.
class TGuardedMemory {
public:
    explicit TGuardedMemory(size_t size);
    ~TGuardedMemory();
    TGuardedMemory(const TGuardedMemory&) = delete;
    TGuardedMemory& operator=(const TGuardedMemory&) = delete;

    // The first of size bytes; the byte after the last is inaccessible.
    void* Data() const { return Start; }

private:
    void* Mapping = nullptr;
    size_t MappingSize = 0;
    void* Start = nullptr;
};

} // namespace zv::test
