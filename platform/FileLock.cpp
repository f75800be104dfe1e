// SPDX-License-Identifier: MIT
#include "platform/FileLock.h"

#include "platform/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zv {

TFileLock::TFileLock(const std::string& lockFileName) {
    Descriptor = open(lockFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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

} // namespace zv
