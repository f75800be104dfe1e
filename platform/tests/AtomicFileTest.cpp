// SPDX-License-Identifier: MIT
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/ScratchName.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

class AtomicFileTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const {
        return Dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // The names in the folder, to show that no scratch file stayed behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(Dir.path().toStdString()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
#ifndef _WIN32
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
#endif

    QTemporaryDir Dir;
    // Larger than the writer's buffer, so that some of it reaches the disk early.
    const std::string Big = std::string(300000, 'n');
};

TEST_F(AtomicFileTest, TargetChangesOnlyAtCommitAndNoScratchFileStays) {
    const std::string target = PathOf("out.zvl");
    WriteFile(target, "old");
    {
        TAtomicFile file(target);
        file.Write(Big);
        EXPECT_EQ(ReadFile(target), "old");
        file.Commit();
    }
    EXPECT_EQ(ReadFile(target), Big);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.zvl"});
    {
        TAtomicFile abandoned(target);
        abandoned.Write("half");
        TAtomicFile fresh(PathOf("new.zvl"));
        fresh.Write(Big);
    }
    EXPECT_EQ(ReadFile(target), Big);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.zvl"});
}

TEST_F(AtomicFileTest, KeepsPermissionsAndReplacesTheFileALinkPointsTo) {
#ifdef _WIN32
    GTEST_SKIP() << "needs POSIX permission bits and a symbolic link";
#else
    const std::string target = PathOf("kept.txt");
    WriteFile(target, "old");
    chmod(target.c_str(), 0640);
    const std::string link = PathOf("link.txt");
    fs::create_symlink(target, link);
    TAtomicFile file(link);
    file.Write("new");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(Mode(target), 0640u);

    const mode_t mask = umask(022);
    umask(mask);
    TAtomicFile created(PathOf("created.txt"));
    created.Commit();
    EXPECT_EQ(Mode(PathOf("created.txt")), 0666u & ~mask);
#endif
}

// A write that fails part-way, as on a disk that fills up: the file-size
// limit makes the system refuse the rest of it.
TEST_F(AtomicFileTest, WriteFailingPartWayLeavesTheOldFileAndNoScratchFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs the POSIX file-size limit (setrlimit)";
#else
    const std::string target = PathOf("table.tsv");
    WriteFile(target, "old");
    std::string reason;
    try {
        const test::TFileSizeLimit limit(65536);
        TAtomicFile file(target);
        file.Write(Big);
        file.Commit();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Path(), target);
        reason = e.Reason();
    }
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"table.tsv"});
#endif
}

// Scratch names stay within a file name's 255 bytes whatever the target's
// name, are cut only between characters, and are known again as the
// target's, with their process.
class ScratchNameTest : public testing::TestWithParam<std::string> {};

TEST_P(ScratchNameTest, FitsAFileNameAndIsKnownAgain) {
    const std::string& target = GetParam();
    const std::string name = ScratchName(target, 4194303, 4294967295u, 100);
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.rfind(".", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    // The target's name or a start of it that ends between two characters.
    const std::string kept = name.substr(1, name.find(".4194303.") - 1);
    EXPECT_EQ(target.compare(0, kept.size(), kept), 0);
    if (kept.size() < target.size()) {
        EXPECT_NE(static_cast<unsigned char>(target[kept.size()]) & 0xC0, 0x80u) << name;
    }
    EXPECT_EQ(ScratchNameProcess(name, target), 4194303ul);
    EXPECT_EQ(ScratchNameProcess(ScratchName(target, 12, 0, 0), target), 12ul);
    if (target.size() <= 200) {
        EXPECT_EQ(ScratchName(target, 12, 3, 4), "." + target + ".12.3.4.tmp");
    }
    EXPECT_FALSE(ScratchNameProcess(name, "x" + target));
}

INSTANTIATE_TEST_SUITE_P(Targets, ScratchNameTest,
                         testing::Values(
                             std::string("zvl.ini"), std::string(200, 'a'), std::string(255, 'b'),
                             std::string(1, 'c') + [] {
                                 std::string s;
                                 for (int i = 0; i < 127; ++i)
                                     s += "\xC3\xA9"; // é, two bytes each
                                 return s;
                             }()));

TEST(ScratchNameOthers, AreNotTakenForScratchNames) {
    for (const char* other :
         {"zvl.ini", ".zvl.ini.12.tmp", ".zvl.ini.12.0.0.tmpx", ".zvl.ini.a.0.0.tmp",
          "zvl.ini.12.0.0.tmp", ".zvl.ini.12.0.0.0.tmp", ".zvl.ini..0.0.tmp"})
        EXPECT_FALSE(ScratchNameProcess(other, "zvl.ini")) << other;
}

// A target's name as long as a file name may be still gets its scratch file.
TEST_F(AtomicFileTest, TheLongestNameCanBeWritten) {
    const std::string target = PathOf(std::string(251, 'n') + ".zvl");
    TAtomicFile file(target);
    file.Write("cells");
    file.Commit();
    EXPECT_EQ(ReadFile(target), "cells");
    EXPECT_EQ(Names().size(), 1u);
}

struct TBadTarget {
    const char* Name;
    const char* Path; // inside the test's folder unless absolute
    const char* Reason;
    bool Unprivileged = false; // permissions: tried as another user when run as root
};

void PrintTo(const TBadTarget& t, std::ostream* os) {
    *os << t.Name;
}

class AtomicFileFailure : public AtomicFileTest, public testing::WithParamInterface<TBadTarget> {};

// The reason a whole write to target fails with, or "" when it succeeds.
std::string FailureReason(const std::string& target, const std::string& data) {
    try {
        TAtomicFile file(target);
        file.Write(data);
        file.Commit();
    } catch (const EInOutError& e) {
        if (e.Path() != target || std::string(e.what()).find(target) == std::string::npos)
            return "the error does not name the target: " + std::string(e.what());
        return e.Reason();
    }
    return "";
}

TEST_P(AtomicFileFailure, NamesTheTargetAndTheSystemsReason) {
#ifdef _WIN32
    GTEST_SKIP() << "needs POSIX permissions, fork and /dev/full";
#else
    const TBadTarget& t = GetParam();
    const std::string target = t.Path[0] == '/' ? t.Path : PathOf(t.Path);
    fs::create_directories(PathOf("folder"));
    fs::create_directories(PathOf("read-only"));
    chmod(PathOf("read-only").c_str(), 0555);
    WriteFile(PathOf("locked.zvl"), "old");
    chmod(PathOf("locked.zvl").c_str(), 0444);
    if (t.Unprivileged && geteuid() == 0) {
        // Permissions do not bind the superuser: the write is tried by an
        // unprivileged child process.
        chmod(Dir.path().toLocal8Bit().constData(), 0755);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
            _exit(dropped && FailureReason(target, Big) == t.Reason ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        EXPECT_EQ(FailureReason(target, Big), t.Reason);
    }
    EXPECT_TRUE(fs::is_empty(PathOf("folder")));
    EXPECT_TRUE(fs::is_empty(PathOf("read-only")));
    EXPECT_EQ(ReadFile(PathOf("locked.zvl")), "old");
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AtomicFileFailure,
    testing::Values(TBadTarget{"MissingFolder", "no such folder/a.zvl",
                               "No such file or directory"},
                    TBadTarget{"Directory", "folder", "Is a directory"},
                    TBadTarget{"ReadOnlyFolder", "read-only/a.zvl", "Permission denied", true},
                    TBadTarget{"ReadOnlyFile", "locked.zvl", "Permission denied", true},
                    TBadTarget{"FullDevice", "/dev/full", "No space left on device"}),
    [](const testing::TestParamInfo<TBadTarget>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zv
