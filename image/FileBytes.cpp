#include "image/FileBytes.h"

#include "platform/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zv {

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

[[noreturn]] void ThrowIo(const std::string& what, const std::string& fileName, int error) {
    throw EInOutError(what + " \"" + fileName + "\": " + std::strerror(error));
}

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    TFilePtr file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        ThrowIo("Cannot open the file", fileName, errno);
    std::vector<uint8_t> bytes;
    // Read in chunks rather than trusting a size query, which fails for
    // directories and pipes.
    constexpr size_t Chunk = size_t(1) << 20;
    for (;;) {
        const size_t old = bytes.size();
        bytes.resize(old + Chunk);
        const size_t got = std::fread(bytes.data() + old, 1, Chunk, file.get());
        bytes.resize(old + got);
        if (got < Chunk) {
            if (std::ferror(file.get()))
                ThrowIo("Cannot read the file", fileName, errno ? errno : EIO);
            break;
        }
    }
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
