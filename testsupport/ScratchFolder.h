// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv::test {

// A fresh folder under the system's temporary folder for one test's or one
// benchmark's files, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    // The folder with a trailing '/'.
    const std::string& Path() const { return Folder; }
    std::string File(const std::string& name) const { return Folder + name; }

private:
    std::string Folder;
};

} // namespace zv::test
