// SPDX-License-Identifier: MIT
#include "image/FileBytes.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zv {
namespace {

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 31 + seed);
    return bytes;
}

// A worker reads file after file of one camera into one buffer: a file a
// little larger than the first must not make it allocate (and fault in) a
// new one.
TEST(FileBytes, FilesOfAboutTheSameSizeShareTheBufferOfTheFirst) {
    const test::TScratchFolder folder;
    constexpr size_t first = size_t(9) << 20;
    const std::vector<size_t> sizes = {first, first + first / 10, first - 12345, first + 1};
    std::vector<uint8_t> buffer;
    const uint8_t* data = nullptr;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::vector<uint8_t> content = Pattern(sizes[i], uint8_t(i));
        test::WriteFile(folder.File("photo.jpg"), content);
        ReadFileBytes(folder.File("photo.jpg"), buffer);
        ASSERT_TRUE(buffer == content) << sizes[i];
        if (i == 0)
            data = buffer.data();
        EXPECT_EQ(buffer.data(), data) << sizes[i];
    }
}

} // namespace
} // namespace zv
