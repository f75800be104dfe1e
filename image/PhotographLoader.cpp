// SPDX-License-Identifier: MIT
#include "image/PhotographLoader.h"

#include "image/Picture.h"
#include "image/uPhotograph.h"

namespace zv {

TPhotographLoader::TPhotographLoader(TRowFollower* follower, TReserveMemory reserve)
    : Follower(follower), Reserve(std::move(reserve)) {}

TPhotographLoader::~TPhotographLoader() = default;

void TPhotographLoader::Load(TPhotograph& photograph, const std::string& fileName, int percent) {
    // The previous picture is gone whatever happens; its buffers take the
    // new file.
    if (photograph.Picture)
        SparePicture = std::move(photograph.Picture);
    photograph.LoadInto(SparePicture, fileName, percent, this);
}

void TPhotographLoader::StartOver(TPhotograph& photograph) {
    if (photograph.Picture)
        SparePicture = std::move(photograph.Picture);
    photograph.StartOver();
}

} // namespace zv
