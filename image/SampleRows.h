// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace zv {

// What a decoder of a high-precision picture delivers: rows of interleaved
// samples on the source's own scale, 0 to MaxValue (255 for an 8-bit source,
// 65535 for a 16-bit one), so that the classification can keep every level.
struct TSampleFormat {
    int Width = 0;
    int Height = 0;
    int Channels = 0; // 1 (grey, or one colour of a sensor) or 3 (red, green, blue)
    int MaxValue = 0;
};

// Told each decoded row in order (row index, Width * Channels samples) while
// the samples are still in the cache. Like TRowsDone it refers to the callable
// given, which must outlive the call it is passed to.
class TSampleRowSink {
public:
    TSampleRowSink() = default;
    template <typename TCall,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<TCall>, TSampleRowSink>>>
    TSampleRowSink(TCall&& call) // not explicit: a lambda converts in the call
        : Target(const_cast<void*>(static_cast<const void*>(std::addressof(call)))),
          Invoke([](void* target, int row, const uint16_t* samples) {
              (*static_cast<std::remove_reference_t<TCall>*>(target))(row, samples);
          }) {}

    explicit operator bool() const { return Invoke != nullptr; }
    void operator()(int row, const uint16_t* samples) const { Invoke(Target, row, samples); }

private:
    void* Target = nullptr;
    void (*Invoke)(void* target, int row, const uint16_t* samples) = nullptr;
};

// A picture of samples on its source's scale, rows top-down, channels
// interleaved; its memory is kept from one picture to the next.
struct TSampleImage {
    TSampleFormat Format;
    std::vector<uint16_t> Values;

    void SetFormat(const TSampleFormat& format) {
        Format = format;
        Values.resize(size_t(format.Width) * size_t(format.Height) * size_t(format.Channels));
    }
    const uint16_t* Row(int y) const {
        return Values.data() + size_t(y) * size_t(Format.Width) * size_t(Format.Channels);
    }
    uint16_t* Row(int y) {
        return Values.data() + size_t(y) * size_t(Format.Width) * size_t(Format.Channels);
    }
};

} // namespace zv
