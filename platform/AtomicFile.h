// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// A file written whole or not at all. The bytes go to a new file with a
// unique name in the target's folder; Commit() flushes it to the disk and
// renames it over the target, so that a reader sees the old content or the
// complete new one, never half a file, and a failed write leaves no partial
// file under the target's name. Not committed (an error, an exception),
// the temporary file is removed.
//
// The target's permissions are kept when it exists, and a target the user
// may not write is refused as it would be when written in place. A symbolic
// link is followed, so the file it points to is replaced and the link stays. A
// target that exists but is no regular file (a device such as /dev/null, a
// pipe) cannot be replaced: it is written in place, and its errors are
// reported all the same.
//
// Every failure throws EInOutError whose Path() is the target (as given) and
// whose Reason() is the system's reason ("Permission denied", "No space left
// on device").
class TAtomicFile {
public:
    explicit TAtomicFile(std::string fileName);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, size_t size) {
        Write(std::string_view(static_cast<const char*>(data), size));
    }
    // Flushes, syncs and renames into place; afterwards nothing more is written.
    void Commit();

    const std::string& FileName() const { return Target; }

private:
    void WriteAll(std::string_view bytes);
    // error: an errno value, or a GetLastError() code on Windows.
    [[noreturn]] void Fail(const char* action, int error);
    void Discard() noexcept;

    std::string Target;   // as given, for messages
    std::string Final;    // the file that is replaced (links followed)
    std::string TempName; // empty when writing in place
#ifdef _WIN32
    void* Handle = nullptr; // the open file's HANDLE
    bool IsOpen() const {
        return Handle != nullptr;
    }
#else
    int Descriptor = -1;
    bool IsOpen() const {
        return Descriptor >= 0;
    }
#endif
    std::string Buffer;
};

// The file a TAtomicFile of fileName replaces: links followed, as far as they
// lead to something that exists.
std::string ReplacedFile(const std::string& fileName);

// Removes the scratch files that writers of fileName (links followed) left
// behind when they were killed: only files named as TAtomicFile names them
// for this target, whose process id names no running process. Call it while
// holding a lock that every writer of the file takes, so that no scratch
// file of a writer on another machine sharing the folder is taken for
// stale. Failures are ignored: the files are only clutter. Does nothing on
// Windows.
void RemoveStaleScratchFiles(const std::string& fileName);

} // namespace zv
