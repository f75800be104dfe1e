// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv::bench {

// A temporary folder of count synthetic canopy photographs of width x height
// as JPEGs (photo1000.jpg, ...), removed with the object.
class TPhotoFolder {
public:
    TPhotoFolder(int count, int width, int height);
    ~TPhotoFolder();
    TPhotoFolder(const TPhotoFolder&) = delete;
    TPhotoFolder& operator=(const TPhotoFolder&) = delete;

    const std::string& Path() const { return Folder; }

private:
    std::string Folder;
};

// Writes count such photographs into folder (which exists).
void WriteSyntheticPhotos(const std::string& folder, int count, int width, int height);

} // namespace zv::bench
