// SPDX-License-Identifier: MIT
#include "platform/FileLock.h"

#include "platform/Errors.h"

#ifdef _WIN32
#include "platform/Win32.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

#ifdef _WIN32

TFileLock::TFileLock(const std::string& lockFileName, const std::string&) {
    // The folder's access list applies to a new lock file as to the file it
    // guards. Others may open the lock file too, or they could not wait for the lock.
    HANDLE file = CreateFileW(WidePath(lockFileName).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowWindowsError("Cannot create lock file", lockFileName, GetLastError());
    // Like flock, the lock belongs to this handle: threads with handles of
    // their own exclude each other as processes do.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        ThrowWindowsError("Cannot lock file", lockFileName, error);
    }
    Handle = file;
}

TFileLock::~TFileLock() {
    // Closing the handle releases the lock.
    CloseHandle(static_cast<HANDLE>(Handle));
}

#else

namespace {

// Opens the lock file, made if missing; -1 with errno on failure.
int OpenLockFile(const std::string& lockFileName, const std::string& guardedFile) {
    while (true) {
        // Without waiting, should a pipe be put in the lock file's place; the
        // lock itself is still waited for.
        int fd = open(lockFileName.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Another user's lock file in a shared folder: flock needs no write access.
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = open(lockFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(lockFileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue; // made by another saver just now
        struct stat guarded {};
        if (fd >= 0 && !guardedFile.empty() && stat(guardedFile.c_str(), &guarded) == 0) {
            // As far as the system lets: a member may hand it to the file's group.
            // (A result the fortified C library insists on, though a refusal changes nothing.)
            [[maybe_unused]] const int grouped = fchown(fd, uid_t(-1), guarded.st_gid);
            (void)fchmod(fd, guarded.st_mode & 0666);
        }
        return fd;
    }
}

} // namespace

TFileLock::TFileLock(const std::string& lockFileName, const std::string& guardedFile) {
    Descriptor = OpenLockFile(lockFileName, guardedFile);
    if (Descriptor < 0)
        ThrowInOutError("Cannot create lock file", lockFileName, errno);
    // flock belongs to this open file, so threads that open the lock file
    // each for themselves exclude each other as processes do.
    while (flock(Descriptor, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        close(Descriptor);
        ThrowInOutError("Cannot lock file", lockFileName, error);
    }
}

TFileLock::~TFileLock() {
    // Closing the file releases the lock.
    close(Descriptor);
}

#endif

} // namespace zv
