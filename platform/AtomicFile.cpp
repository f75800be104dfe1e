// SPDX-License-Identifier: MIT
#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/ScratchName.h"

#ifdef _WIN32
#include "platform/Win32.h"
#else
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

constexpr size_t kBufferSize = size_t(1) << 16;

#ifdef _WIN32
constexpr int kNotOpen = ERROR_INVALID_HANDLE;
#else
constexpr int kNotOpen = EBADF;
#endif

} // namespace

void TAtomicFile::Write(std::string_view bytes) {
    if (!IsOpen())
        Fail("Cannot write file", kNotOpen);
    if (Buffer.size() + bytes.size() <= kBufferSize) {
        Buffer.append(bytes);
        return;
    }
    WriteAll(Buffer);
    Buffer.clear();
    if (bytes.size() < kBufferSize)
        Buffer.append(bytes);
    else
        WriteAll(bytes);
}

// The Windows form of the rest is in AtomicFileWin32.cpp.
#ifndef _WIN32

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to path would reach: links followed, as far as they lead
// to something that exists.
std::string FollowLinks(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    return path; // a dangling link: the new file takes its place
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// Hidden beside the target, unique across threads and processes.
std::string TemporaryName(const std::string& final, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    return JoinFolder(FolderOf(final), ScratchName(NameOf(final), (unsigned long)getpid(),
                                                   counter.fetch_add(1), attempt));
}

bool ProcessIsGone(unsigned long pid) {
    if (pid == 0 || pid > (unsigned long)std::numeric_limits<pid_t>::max())
        return false; // no process of ours: not ours to judge
    // Another user's process answers EPERM: it runs.
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Durability of the name only; the data itself was synced before the rename.
    (void)fsync(fd);
    close(fd);
}

} // namespace

TAtomicFile::TAtomicFile(std::string fileName)
    : Target(std::move(fileName)), Final(FollowLinks(Target)) {
    struct stat info {};
    const bool exists = stat(Final.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        Descriptor = open(Final.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (Descriptor < 0)
            Fail("Cannot create file", errno);
        return;
    }
    // A file the user may not write stays as it is, as it would when written
    // in place: the rename would replace it although it is read-only.
    if (exists && access(Final.c_str(), W_OK) != 0)
        Fail("Cannot create file", errno);
    for (unsigned attempt = 0; Descriptor < 0; ++attempt) {
        TempName = TemporaryName(Final, attempt);
        Descriptor = open(TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Descriptor < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            TempName.clear();
            Fail("Cannot create file", error);
        }
    }
    // Owner and group stay as far as the system lets them: only the
    // superuser may give a file away, and a member of the file's group may
    // keep it, so after another user's save the file is theirs, in the
    // group it was in. Before the mode: a change of owner clears set-id bits.
    if (exists && fchown(Descriptor, info.st_uid, info.st_gid) != 0) {
        // (A result the fortified C library insists on, though a refusal changes nothing.)
        [[maybe_unused]] const int grouped = fchown(Descriptor, uid_t(-1), info.st_gid);
    }
    // The replaced file keeps its permissions; a new one gets the usual
    // ones (0666 less the umask), not the private ones of a scratch file.
    if (exists && fchmod(Descriptor, info.st_mode & 07777) != 0)
        Fail("Cannot create file", errno);
    Buffer.reserve(kBufferSize);
}

TAtomicFile::~TAtomicFile() {
    Discard();
}

void TAtomicFile::Discard() noexcept {
    if (Descriptor >= 0)
        close(Descriptor);
    Descriptor = -1;
    if (!TempName.empty())
        unlink(TempName.c_str());
    TempName.clear();
    Buffer.clear();
}

void TAtomicFile::Fail(const char* action, int error) {
    Discard();
    ThrowInOutError(action, Target, error ? error : EIO);
}

void TAtomicFile::WriteAll(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(Descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            Fail("Cannot write file", wrote < 0 ? errno : ENOSPC);
        done += size_t(wrote);
    }
}

void TAtomicFile::Commit() {
    if (Descriptor < 0)
        Fail("Cannot write file", EBADF);
    WriteAll(Buffer);
    Buffer.clear();
    // Devices and pipes need not support fsync; their writes already failed
    // or went through.
    if (fsync(Descriptor) != 0 && !(TempName.empty() && (errno == EINVAL || errno == EROFS)))
        Fail("Cannot write file", errno);
    const int fd = Descriptor;
    Descriptor = -1;
    if (close(fd) != 0)
        Fail("Cannot write file", errno);
    if (TempName.empty())
        return;
    if (rename(TempName.c_str(), Final.c_str()) != 0)
        Fail("Cannot replace file", errno);
    TempName.clear();
    SyncFolder(FolderOf(Final));
}

std::string ReplacedFile(const std::string& fileName) {
    return FollowLinks(fileName);
}

void RemoveStaleScratchFiles(const std::string& fileName) {
    const std::string final = FollowLinks(fileName);
    const std::string folder = FolderOf(final);
    const std::string name = NameOf(final);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const unsigned long self = (unsigned long)getpid();
    while (const dirent* entry = readdir(dir)) {
        const std::optional<unsigned long> pid = ScratchNameProcess(entry->d_name, name);
        if (!pid || *pid == self || !ProcessIsGone(*pid))
            continue;
        // Only a plain file: a link or folder of that name is someone else's.
        const std::string path = JoinFolder(folder, entry->d_name);
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            (void)unlink(path.c_str());
    }
    closedir(dir);
}

#endif

} // namespace zv
