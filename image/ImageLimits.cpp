// SPDX-License-Identifier: MIT
#include "image/ImageLimits.h"

#include "platform/Bitmap.h"
#include "platform/Errors.h"

namespace zv {

// Bounds the memory pictures may take: one function refuses a size by throwing, the other adds up
// bytes, and a width or height of zero or less passes unrefused.
void CheckDecodedSize(int64_t width, int64_t height, const std::string& fileName) {
    // Both factors are at most 2^32 here, so the products cannot overflow.
    if (width <= 0 || height <= 0)
        return;
    // Dividing the limit keeps the test in pixels: 26754 x 26754 passes, 26755 x 26755 does not.
    if (width <= MaxDecodedBytes && height <= MaxDecodedBytes &&
        width * height <= MaxDecodedBytes / 3)
        return;
    const std::string reason = "too large: " + std::to_string(width) + " x " +
                               std::to_string(height) +
                               " pixels would need more than 2 GiB of memory";
    throw EImageError("The picture \"" + fileName + "\" is " + reason, fileName, reason);
}

int64_t PhotographBytes(int64_t width, int64_t height, int64_t pictureBytes) {
    return PhotographBitmaps * TBitmap::BytesFor(width, height) + pictureBytes;
}

} // namespace zv
