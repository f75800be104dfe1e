// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zv {

// Replaces bytes by the whole content of a file. Its memory is reused: a
// caller that reads file after file into one buffer grows it only for a file
// larger than any before. Throws EInOutError naming the file when it cannot
// be opened or read; bytes then holds no particular content.
// beforeRead, when given, is told the file's size once it is open and
// before anything of that size is allocated; when it returns false, the
// buffer's memory is let go first rather than reused.
void ReadFileBytes(const std::string& fileName, std::vector<uint8_t>& bytes,
                   const std::function<bool(int64_t size)>& beforeRead = {});

// A file opened as ReadFileBytes opens it, with its errors, and read from
// its start in pieces, for a decoder that needs only a little of it at a
// time: the file's bytes need not all be in memory at once.
class TFileStream {
public:
    TFileStream() = default;
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Opens fileName in place of the file open before; beforeRead as for
    // ReadFileBytes, its answer not needed here. Throws as ReadFileBytes
    // does, leaving no file open.
    void Open(const std::string& fileName,
              const std::function<bool(int64_t size)>& beforeRead = {});
    void Close();
    bool IsOpen() const { return File != nullptr; }

    const std::string& FileName() const { return Name; }
    // The file's size when it was opened.
    int64_t Size() const { return OpenSize; }
    // Reads from the start again, and forgets a failure.
    void Rewind();
    // Up to count bytes from where the last read ended into buffer; 0 at the
    // end, and when the file cannot be read or grows beyond what any
    // photograph can take: Failed then says so. Never throws, for a caller
    // inside a decoder written in C.
    size_t Read(uint8_t* buffer, size_t count) noexcept;
    bool Failed() const { return FailedWith != 0 || TooLarge; }
    // Throws the EInOutError of ReadFileBytes for the failure.
    [[noreturn]] void ThrowFailure() const;

private:
    std::string Name;
    std::FILE* File = nullptr;
    int64_t OpenSize = 0;
    size_t Offset = 0;
    int FailedWith = 0; // errno of a failed read
    bool TooLarge = false;
};

// Writes bytes to a new file, or replaces an existing one, whole or not at
// all (TAtomicFile). Throws EInOutError.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

} // namespace zv
