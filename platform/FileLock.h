// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv {

// An exclusive lock on a lock file, held for the object's lifetime. Waits
// while another holder has it, whether another thread of this process or
// another process (two windows saving into one folder). The lock file is
// created if needed and left in place: removing it would let a third party
// lock a new file while the old one is still held. A new lock file takes
// the permissions and group of guardedFile when that exists, so that
// whoever may write the guarded file may use its lock; a lock file that may
// not be written is opened for reading, which locking needs no more than.
// Throws EInOutError with the lock file's path and the system's reason when
// it cannot be opened or locked.
class TFileLock {
public:
    explicit TFileLock(const std::string& lockFileName, const std::string& guardedFile = {});
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
#ifdef _WIN32
    void* Handle = nullptr; // the lock file's HANDLE
#else
    int Descriptor = -1;
#endif
};

} // namespace zv
