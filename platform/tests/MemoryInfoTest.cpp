// SPDX-License-Identifier: MIT
#include "platform/MemoryInfo.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace zv {
namespace {

TEST(MemoryInfo, ReadsMemAvailableAndNothingElse) {
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemTotal:       24000000 kB\n"
                                         "MemFree:         1000 kB\n"
                                         "MemAvailable:    2048 kB\n"),
              std::optional<int64_t>(2048 * 1024));
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemTotal: 24000000 kB\nMemFree: 1000 kB\n"),
              std::nullopt);
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemAvailable: lots\n"), std::nullopt);
    EXPECT_EQ(AvailableMemoryFromMeminfo("MemAvailable: 99999999999999999 kB\n"), std::nullopt);
    EXPECT_GT(AvailableMemoryBytes().value_or(1), 0); // this machine, where it can tell
}

constexpr int64_t MiB = int64_t(1) << 20;
constexpr int64_t GiB = int64_t(1) << 30;

// A machine as its files show it: paths below /proc and /sys/fs/cgroup.
struct TMachine {
    const char* What;
    std::map<std::string, std::string> Files;
    int64_t AddressSpaceLimit; // -1: none
    std::optional<int64_t> Physical;
    std::optional<int64_t> AddressSpace;
};

void PrintTo(const TMachine& m, std::ostream* os) {
    *os << m.What;
}

const std::string kMeminfo = "MemTotal: 25165824 kB\nMemAvailable: 20971520 kB\n"; // 20 GiB

class MemoryRoomOf : public testing::TestWithParam<TMachine> {};

TEST_P(MemoryRoomOf, TakesTheLeastOfTheSystemItsCgroupsAndItsAddressSpace) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    for (const auto& [path, text] : GetParam().Files) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    TMemorySources sources;
    sources.Proc = (root / "proc").string();
    sources.Cgroups = (root / "cgroup").string();
    sources.AddressSpaceLimit = GetParam().AddressSpaceLimit;
    const TMemoryRoom room = MemoryRoom(sources);
    EXPECT_EQ(room.Physical, GetParam().Physical);
    EXPECT_EQ(room.AddressSpace, GetParam().AddressSpace);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MemoryRoomOf,
    testing::ValuesIn(std::vector<TMachine>{
        {"no cgroup: MemAvailable", {{"proc/meminfo", kMeminfo}}, -1, 20 * GiB, {}},
        {"v2: a parent's limit binds, its inactive file cache free",
         {{"proc/meminfo", kMeminfo},
          {"proc/self/cgroup", "0::/job.slice/run.scope\n"},
          {"cgroup/job.slice/run.scope/memory.max", "max\n"},
          {"cgroup/job.slice/run.scope/memory.current", "1000\n"},
          {"cgroup/job.slice/memory.max", "2147483648\n"},
          {"cgroup/job.slice/memory.current", "1610612736\n"},
          {"cgroup/job.slice/memory.stat", "anon 1342177280\ninactive_file 268435456\n"}},
         -1,
         768 * MiB,
         {}},
        {"v2 in a container: its own cgroup at the mount",
         {{"proc/meminfo", kMeminfo},
          {"proc/self/cgroup", "0::/\n"},
          {"cgroup/memory.max", "1073741824\n"},
          {"cgroup/memory.current", "0\n"}},
         -1,
         1 * GiB,
         {}},
        {"v1: the memory controller among others, a path not mounted here",
         {{"proc/meminfo", kMeminfo},
          {"proc/self/cgroup", "5:cpu,cpuacct:/x\n4:memory:/host/job\n1:name=systemd:/x\n"},
          {"cgroup/memory/memory.limit_in_bytes", "1073741824\n"},
          {"cgroup/memory/memory.usage_in_bytes", "268435456\n"},
          {"cgroup/memory/memory.stat", "cache 0\ntotal_inactive_file 0\n"}},
         -1,
         768 * MiB,
         {}},
        {"v1 without a limit",
         {{"proc/meminfo", kMeminfo},
          {"proc/self/cgroup", "4:memory:/\n"},
          {"cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
          {"cgroup/memory/memory.usage_in_bytes", "268435456\n"}},
         -1,
         20 * GiB,
         {}},
        {"a usage beyond the limit leaves nothing",
         {{"proc/meminfo", kMeminfo},
          {"proc/self/cgroup", "0::/a\n"},
          {"cgroup/a/memory.max", "1000\n"},
          {"cgroup/a/memory.current", "5000\n"}},
         -1,
         0,
         {}},
        {"an address-space limit less the process's size",
         {{"proc/meminfo", kMeminfo}, {"proc/self/status", "Name: zv\nVmSize:  1048576 kB\n"}},
         4 * GiB,
         20 * GiB,
         3 * GiB},
        {"nothing to read", {}, -1, {}, {}},
    }));

} // namespace
} // namespace zv
