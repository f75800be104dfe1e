// SPDX-License-Identifier: MIT
#include "image/FileBytes.h"

#include "image/ImageLimits.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#ifdef _WIN32
#include "platform/Environment.h"
#include "platform/Win32.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

[[noreturn]] void ThrowIo(const std::string& what, const std::string& fileName, int error) {
    ThrowInOutError(what, fileName, error);
}

// The largest file that can hold a picture within the decoded size limit:
// a BMP of 32 bits per pixel, with room for its headers and palette.
constexpr size_t MaxFileBytes = size_t(MaxDecodedBytes / 3 * 4) + (size_t(1) << 20);

[[noreturn]] void ThrowTooLarge(const std::string& fileName) {
    const std::string reason = "the file is larger than " + std::to_string(MaxFileBytes >> 20) +
                               " MiB, more than any photograph that can be read";
    throw EInOutError("Cannot read the file \"" + fileName + "\": " + reason, fileName, reason);
}

[[noreturn]] void ThrowNotRegular(const std::string& fileName) {
    const std::string reason = "not a regular file (a folder, pipe or device)";
    throw EInOutError("Cannot read the file \"" + fileName + "\": " + reason, fileName, reason);
}

// A pipe or device would block the open or the reading without end (or
// never end, as /dev/zero): only regular files are photographs. The name
// is checked before opening, without blocking on a pipe, and the file
// opened is checked again in case the name was replaced in between.
// expected is the file's size.
#ifdef _WIN32

TFilePtr OpenRegularFile(const std::string& fileName, size_t& expected) {
    const DWORD attributes = GetFileAttributesW(WidePath(fileName).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        ThrowWindowsError("Cannot open the file", fileName, GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ThrowNotRegular(fileName);
    TFilePtr file(::_wfopen(WidePath(fileName).c_str(), L"rb"));
    if (!file)
        ThrowIo("Cannot open the file", fileName, errno);
    const std::optional<uint64_t> size = RegularFileSize(file.get());
    if (!size)
        ThrowNotRegular(fileName);
    expected = *size > MaxFileBytes ? MaxFileBytes + 1 : size_t(*size);
    return file;
}

#else

TFilePtr OpenRegularFile(const std::string& fileName, size_t& expected) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        ThrowIo("Cannot open the file", fileName, errno);
    if (!S_ISREG(info.st_mode))
        ThrowNotRegular(fileName);
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        ThrowIo("Cannot open the file", fileName, errno);
    TFilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        ThrowIo("Cannot open the file", fileName, error);
    }
    if (::fstat(fd, &info) != 0)
        ThrowIo("Cannot read the file", fileName, errno);
    if (!S_ISREG(info.st_mode))
        ThrowNotRegular(fileName);
    // The size is only a hint; reading goes on in chunks until the end, in
    // case the file grows or shrinks meanwhile.
    expected = info.st_size > 0 ? size_t(info.st_size) : 0;
    return file;
}

#endif

} // namespace

void ReadFileBytes(const std::string& fileName, std::vector<uint8_t>& bytes,
                   const std::function<bool(int64_t size)>& beforeRead) {
    size_t expected = 0;
    TFilePtr file = OpenRegularFile(fileName, expected);
    if (expected > MaxFileBytes)
        ThrowTooLarge(fileName);
    if (beforeRead && !beforeRead(int64_t(expected)))
        std::vector<uint8_t>().swap(bytes);
    // Read in large blocks straight into bytes: a stdio buffer would only be
    // one more allocation for every file.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    try {
        if (expected > bytes.capacity()) {
            // Room for a somewhat larger file too, so that the files of one
            // camera, a little larger or smaller each, fit the buffer of the
            // first instead of doubling it (a new block, faulted in again);
            // bytes beyond a file's size are never touched. Cleared first:
            // the old content need not be copied. Where that room cannot be
            // had, the file's own size may still be.
            bytes.clear();
            try {
                bytes.reserve(std::min(expected + expected / 8, MaxFileBytes + 1));
            } catch (const std::bad_alloc&) {
                std::vector<uint8_t>().swap(bytes);
            }
        }
        // Resized, not cleared: only bytes beyond the previous content are
        // zeroed before they are read over.
        bytes.resize(expected);
        size_t used = 0;
        constexpr size_t Chunk = size_t(1) << 20;
        for (;;) {
            if (used == bytes.size()) {
                // One byte tells whether there is more, so that a file of the
                // expected size is read into its buffer without growing it.
                const int next = std::fgetc(file.get());
                if (next == EOF) {
                    if (std::ferror(file.get()))
                        ThrowIo("Cannot read the file", fileName, errno ? errno : EIO);
                    break;
                }
                // A file that keeps growing while it is read stops here.
                if (used >= MaxFileBytes)
                    ThrowTooLarge(fileName);
                bytes.resize(std::min(bytes.size() + Chunk, MaxFileBytes + 1));
                bytes[used++] = uint8_t(next);
            }
            const size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
            used += got;
            if (got == 0) {
                if (std::ferror(file.get()))
                    ThrowIo("Cannot read the file", fileName, errno ? errno : EIO);
                break;
            }
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        ThrowIo("Cannot read the file", fileName, ENOMEM);
    }
}

void TFileStream::Open(const std::string& fileName,
                       const std::function<bool(int64_t size)>& beforeRead) {
    Close();
    size_t expected = 0;
    TFilePtr file = OpenRegularFile(fileName, expected);
    if (expected > MaxFileBytes)
        ThrowTooLarge(fileName);
    if (beforeRead)
        beforeRead(int64_t(expected));
    // Read in the decoder's pieces straight into its buffer.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    Name = fileName;
    OpenSize = int64_t(expected);
    File = file.release();
    Rewind();
}

void TFileStream::Close() {
    if (File)
        std::fclose(File);
    File = nullptr;
}

TFileStream::~TFileStream() {
    Close();
}

void TFileStream::Rewind() {
    std::rewind(File);
    Offset = 0;
    FailedWith = 0;
    TooLarge = false;
}

size_t TFileStream::Read(uint8_t* buffer, size_t count) noexcept {
    if (Failed())
        return 0;
    const size_t got = std::fread(buffer, 1, std::min(count, MaxFileBytes + 1 - Offset), File);
    if (got == 0 && std::ferror(File))
        FailedWith = errno ? errno : EIO;
    Offset += got;
    // A file that keeps growing while it is read stops here.
    if (Offset > MaxFileBytes) {
        TooLarge = true;
        return 0;
    }
    return got;
}

void TFileStream::ThrowFailure() const {
    if (TooLarge)
        ThrowTooLarge(Name);
    ThrowIo("Cannot read the file", Name, FailedWith ? FailedWith : EIO);
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    TAtomicFile file(fileName);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

} // namespace zv
