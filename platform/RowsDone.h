// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <type_traits>

namespace zv {

// Told each range of finished rows of an image (first row, count): by a
// decoder, or by the thread that follows one. It refers to the callable given
// instead of copying it to the heap, so that callable (a lambda written in the
// call) must outlive the call it is passed to.
class TRowsDone {
public:
    TRowsDone() = default;
    template <typename TCall,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<TCall>, TRowsDone>>>
    TRowsDone(TCall&& call) // not explicit: a lambda converts in the call
        : Target(const_cast<void*>(static_cast<const void*>(std::addressof(call)))),
          Invoke([](void* target, int firstRow, int count) {
              (*static_cast<std::remove_reference_t<TCall>*>(target))(firstRow, count);
          }) {}
    explicit operator bool() const { return Invoke != nullptr; }
    void operator()(int firstRow, int count) const { Invoke(Target, firstRow, count); }

private:
    void* Target = nullptr;
    void (*Invoke)(void* target, int firstRow, int count) = nullptr;
};

} // namespace zv
