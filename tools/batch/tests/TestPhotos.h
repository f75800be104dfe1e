// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv::batch::test {

// A fresh folder under the system's temporary folder, removed with its content.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    // The folder with a trailing '/'.
    const std::string& Path() const { return Folder; }
    std::string File(const std::string& name) const { return Folder + name; }

private:
    std::string Folder;
};

// A synthetic upward photograph of width x height pixels: bright sky with
// dark, soft-edged canopy blobs whose layout depends on seed.
void WriteTestJpeg(const std::string& path, int seed, int width = 1200, int height = 1000);
void WriteTestBmp(const std::string& path, int seed, int width = 1200, int height = 1000);

void WriteFile(const std::string& path, const std::string& content);
// The parts of text between separators; a separator at the end ends the last part.
std::vector<std::string> Split(const std::string& text, char separator);
// The table's second line (the first photograph's), split at its TABs.
std::vector<std::string> FirstRowFields(const std::string& table);
std::string ReadFile(const std::string& path);
// Names in a folder with their content, sorted, to show that nothing changed.
std::vector<std::pair<std::string, std::string>> FolderContent(const std::string& folder);

} // namespace zv::batch::test
