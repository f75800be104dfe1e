#include "image/FileBytes.h"

#include "platform/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace zv {

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

[[noreturn]] void ThrowIo(const std::string& what, const std::string& fileName, int error) {
    ThrowInOutError(what, fileName, error);
}

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    TFilePtr file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        ThrowIo("Cannot open the file", fileName, errno);
    // The size is only a hint for regular files; reading goes on in chunks
    // until the end, which also serves files whose size cannot be known.
    struct stat info {};
    size_t expected = 0;
    if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        expected = size_t(info.st_size);
    std::vector<uint8_t> bytes(expected);
    size_t used = 0;
    constexpr size_t Chunk = size_t(1) << 20;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() + Chunk);
        const size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
        used += got;
        if (got == 0) {
            if (std::ferror(file.get()))
                ThrowIo("Cannot read the file", fileName, errno ? errno : EIO);
            break;
        }
    }
    bytes.resize(used);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    TFilePtr file(std::fopen(fileName.c_str(), "wb"));
    if (!file)
        ThrowIo("Cannot create the file", fileName, errno);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        ThrowIo("Cannot write the file", fileName, errno ? errno : EIO);
    if (std::fclose(file.release()) != 0)
        ThrowIo("Cannot write the file", fileName, errno ? errno : EIO);
}

} // namespace zv
