// SPDX-License-Identifier: MIT
#include "platform/Environment.h"

#include <QByteArray>
#include <QtGlobal>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zv {

// Gives Qt a default platform and queries open C streams, with a Windows and a POSIX form of each
// query. The default must be set before the QGuiApplication is constructed, as Qt reads the
// variable then.
void DefaultQtPlatformToOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

#ifdef _WIN32

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

std::optional<uint64_t> RegularFileSize(std::FILE* file) {
    struct _stat64 info {};
    // The sign is tested before the cast, which would turn -1 into 2^64 - 1.
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG ||
        info.st_size < 0)
        return std::nullopt;
    return uint64_t(info.st_size);
}

#else

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

std::optional<uint64_t> RegularFileSize(std::FILE* file) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;
    // An empty regular file gives 0, which differs from nothing.
    return uint64_t(info.st_size);
}

#endif

} // namespace zv
