// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport/ScratchFolder.h"
#include "testsupport/SyntheticPhotos.h"
#include "testsupport/WholeFile.h"

#include <string>
#include <vector>

namespace zv::batch::test {

using zv::test::ReadFile;
using zv::test::TScratchFolder;
using zv::test::WriteFile;
using zv::test::WriteTestBmp;
using zv::test::WriteTestJpeg;

// The parts of text between separators; a separator at the end ends the last part.
std::vector<std::string> Split(const std::string& text, char separator);
// The table's second line (the first photograph's), split at its TABs.
std::vector<std::string> FirstRowFields(const std::string& table);
// Names in a folder with their content, sorted, to show that nothing changed.
std::vector<std::pair<std::string, std::string>> FolderContent(const std::string& folder);

} // namespace zv::batch::test
