// SPDX-License-Identifier: MIT
#include "testsupport/ScratchFolder.h"

#include "platform/UniqueFolder.h"

#include <filesystem>
#include <stdexcept>

namespace zv::test {

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zv-test-XXXXXX").string();
    if (!MakeUniqueFolder(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = pattern + "/";
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored; // a test that failed half-way may leave odd permissions
    fs::remove_all(Folder, ignored);
}

} // namespace zv::test
