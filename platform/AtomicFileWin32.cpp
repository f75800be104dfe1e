// SPDX-License-Identifier: MIT
// The Windows form of TAtomicFile; its buffering is in AtomicFile.cpp.
#include "platform/AtomicFile.h"

#include "platform/ScratchName.h"
#include "platform/Win32.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

namespace zv {

namespace {

namespace fs = std::filesystem;

constexpr size_t kBufferSize = size_t(1) << 16;

// The file a write to path would reach: links followed, as far as they lead
// to something that exists.
std::string FollowLinks(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(PathOf(path), error))
        return path;
    const fs::path resolved = fs::canonical(PathOf(path), error);
    return error ? path : Utf8Of(resolved); // a dangling link: the new file takes its place
}

// Beside the target, unique across threads and processes.
std::string TemporaryName(const std::string& final, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const fs::path target = PathOf(final);
    const std::string name = ScratchName(Utf8Of(target.filename()), GetCurrentProcessId(),
                                         counter.fetch_add(1), attempt);
    return Utf8Of(target.parent_path() / PathOf(name));
}

HANDLE OpenForWriting(const std::string& path, DWORD disposition) {
    return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TAtomicFile::TAtomicFile(std::string fileName)
    : Target(std::move(fileName)), Final(FollowLinks(Target)) {
    const DWORD attributes = GetFileAttributesW(WidePath(Final).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    std::error_code error;
    if (exists && !fs::is_regular_file(PathOf(Final), error)) {
        // A device (NUL, a console) is written in place; a folder cannot be opened.
        HANDLE file = OpenForWriting(Final, OPEN_EXISTING);
        if (file == INVALID_HANDLE_VALUE)
            Fail("Cannot create file", int(GetLastError()));
        Handle = file;
        return;
    }
    // A file the user may not write stays as it is, as it would when written
    // in place: the rename would replace it although it is read-only.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        Fail("Cannot create file", ERROR_ACCESS_DENIED);
    for (unsigned attempt = 0; !IsOpen(); ++attempt) {
        TempName = TemporaryName(Final, attempt);
        HANDLE file = OpenForWriting(TempName, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE) {
            Handle = file;
            break;
        }
        const DWORD failure = GetLastError();
        if (failure != ERROR_FILE_EXISTS || attempt == 100) {
            TempName.clear();
            Fail("Cannot create file", int(failure));
        }
    }
    // The replaced file keeps the attributes one can set (hidden, archive);
    // its access list is the folder's, which a new file inherits.
    const DWORD kept = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (exists && kept != 0 && !SetFileAttributesW(WidePath(TempName).c_str(), kept))
        Fail("Cannot create file", int(GetLastError()));
    Buffer.reserve(kBufferSize);
}

TAtomicFile::~TAtomicFile() {
    Discard();
}

void TAtomicFile::Discard() noexcept {
    if (Handle)
        CloseHandle(static_cast<HANDLE>(Handle));
    Handle = nullptr;
    if (!TempName.empty())
        DeleteFileW(WidePath(TempName).c_str());
    TempName.clear();
    Buffer.clear();
}

void TAtomicFile::Fail(const char* action, int error) {
    Discard();
    ThrowWindowsError(action, Target, error ? DWORD(error) : ERROR_GEN_FAILURE);
}

void TAtomicFile::WriteAll(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, size_t(1) << 30));
        DWORD wrote = 0;
        if (!WriteFile(static_cast<HANDLE>(Handle), bytes.data() + done, chunk, &wrote, nullptr))
            Fail("Cannot write file", int(GetLastError()));
        if (wrote == 0)
            Fail("Cannot write file", ERROR_DISK_FULL);
        done += wrote;
    }
}

void TAtomicFile::Commit() {
    if (!IsOpen())
        Fail("Cannot write file", ERROR_INVALID_HANDLE);
    WriteAll(Buffer);
    Buffer.clear();
    // Devices and consoles need not support flushing; their writes already
    // failed or went through.
    if (!FlushFileBuffers(static_cast<HANDLE>(Handle))) {
        const DWORD error = GetLastError();
        if (!(TempName.empty() &&
              (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION)))
            Fail("Cannot write file", int(error));
    }
    HANDLE file = static_cast<HANDLE>(Handle);
    Handle = nullptr;
    if (!CloseHandle(file))
        Fail("Cannot write file", int(GetLastError()));
    if (TempName.empty())
        return;
    // Write-through: the new name is on the disk when the call returns.
    if (!MoveFileExW(WidePath(TempName).c_str(), WidePath(Final).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail("Cannot replace file", int(GetLastError()));
    TempName.clear();
}

std::string ReplacedFile(const std::string& fileName) {
    return FollowLinks(fileName);
}

void RemoveStaleScratchFiles(const std::string&) {}

} // namespace zv
