// SPDX-License-Identifier: MIT
#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

struct TBlockCase {
    const char* Name;
    size_t Bytes;
};

void PrintTo(const TBlockCase& c, std::ostream* os) {
    *os << c.Name;
}

class LargeBlockSizes : public testing::TestWithParam<TBlockCase> {};

// Every byte asked for can be written and read back, first and last included.
TEST_P(LargeBlockSizes, GivesAtLeastTheBytesAskedForAndAllOfThemWritable) {
    const size_t bytes = GetParam().Bytes;
    TLargeBlock block(bytes);
    ASSERT_NE(block.Data(), nullptr);
    ASSERT_GE(block.Size(), bytes);
    std::memset(block.Data(), 0xA5, bytes);
    EXPECT_EQ(block.Data()[0], 0xA5);
    EXPECT_EQ(block.Data()[bytes - 1], 0xA5);
#ifdef __linux__
    // From one huge page up, whole huge pages on a huge page's boundary.
    if (bytes >= kLargeBlockGrain) {
        EXPECT_EQ(uintptr_t(block.Data()) % kLargeBlockGrain, 0u);
        EXPECT_EQ(block.Size() % kLargeBlockGrain, 0u);
        EXPECT_LT(block.Size() - bytes, kLargeBlockGrain);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeBlockSizes,
                         testing::ValuesIn(std::vector<TBlockCase>{
                             {"one byte", 1},
                             {"just under a huge page", kLargeBlockGrain - 1},
                             {"one huge page", kLargeBlockGrain},
                             {"a byte over one huge page", kLargeBlockGrain + 1},
                             {"a 24 MP black/white image", 6000 * 4000}}),
                         [](const testing::TestParamInfo<TBlockCase>& info) {
                             std::string name;
                             for (const char* c = info.param.Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(LargeBlock, MovesItsMemoryAndIsEmptyOnceReset) {
    TLargeBlock empty(0);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Size(), 0u);

    TLargeBlock block(3 * kLargeBlockGrain);
    uint8_t* const data = block.Data();
    data[5] = 42;
    TLargeBlock moved(std::move(block));
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(moved.Data(), data);
    EXPECT_EQ(moved.Data()[5], 42);

    TLargeBlock small(100);
    small = std::move(moved);
    EXPECT_EQ(small.Data(), data);
    EXPECT_EQ(small.Size(), 3 * kLargeBlockGrain);
    small.Reset();
    EXPECT_EQ(small.Data(), nullptr);
    EXPECT_EQ(small.Size(), 0u);
    small.Reset(); // twice is harmless
}

TEST(LargeBlock, AdvisingHugePagesLeavesABuffersContentAlone) {
    std::vector<uint8_t> buffer(3 * kLargeBlockGrain + 17);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = uint8_t(i * 7);
    AdviseHugePages(buffer.data(), buffer.size());
    AdviseHugePages(buffer.data() + 1, 10); // within one page: nothing to advise
    AdviseHugePages(nullptr, 0);
    for (size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], uint8_t(i * 7)) << i;
}

} // namespace
} // namespace zv
