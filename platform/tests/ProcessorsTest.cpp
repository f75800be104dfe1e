// SPDX-License-Identifier: MIT
#include "platform/Processors.h"

#include <gtest/gtest.h>

#include <map>

#ifdef __linux__
#include <sched.h>
#endif

namespace zv {
namespace {

struct TCgroupCase {
    const char* What;
    std::string ProcSelfCgroup;
    std::map<std::string, std::string> Files;
    std::optional<unsigned> Limit;
};

void PrintTo(const TCgroupCase& c, std::ostream* os) {
    *os << c.What;
}

class CgroupLimitTest : public testing::TestWithParam<TCgroupCase> {};

TEST_P(CgroupLimitTest, QuotaGivesTheProcessorsRoundedUp) {
    const TCgroupCase& c = GetParam();
    const auto read = [&](const std::string& path) -> std::optional<std::string> {
        const auto file = c.Files.find(path);
        if (file == c.Files.end())
            return std::nullopt;
        return file->second;
    };
    EXPECT_EQ(CgroupProcessorLimit(c.ProcSelfCgroup, read), c.Limit);
}

const std::string kV2 = "0::/user.slice/run.scope\n";
const std::string kV1 = "12:memory:/job\n4:cpu,cpuacct:/job\n";

INSTANTIATE_TEST_SUITE_P(
    Groups, CgroupLimitTest,
    testing::ValuesIn(std::vector<TCgroupCase>{
        {"v2 no quota", kV2, {{"/sys/fs/cgroup/user.slice/run.scope/cpu.max", "max 100000\n"}}, {}},
        {"v2 two processors",
         kV2,
         {{"/sys/fs/cgroup/user.slice/run.scope/cpu.max", "200000 100000\n"}},
         2u},
        {"v2 one and a half",
         kV2,
         {{"/sys/fs/cgroup/user.slice/run.scope/cpu.max", "150000 100000"}},
         2u},
        {"v2 a tenth", kV2, {{"/sys/fs/cgroup/user.slice/run.scope/cpu.max", "10000 100000"}}, 1u},
        {"v2 tighter parent",
         kV2,
         {{"/sys/fs/cgroup/user.slice/run.scope/cpu.max", "400000 100000"},
          {"/sys/fs/cgroup/user.slice/cpu.max", "300000 100000"}},
         3u},
        {"v2 container root only",
         "0::/docker/abc\n",
         {{"/sys/fs/cgroup/cpu.max", "100000 100000"}},
         1u},
        {"v2 no files", kV2, {}, {}},
        {"v2 garbage", kV2, {{"/sys/fs/cgroup/cpu.max", "lots"}}, {}},
        {"v1 quota",
         kV1,
         {{"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "300000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
         3u},
        {"v1 unlimited",
         kV1,
         {{"/sys/fs/cgroup/cpu/job/cpu.cfs_quota_us", "-1\n"},
          {"/sys/fs/cgroup/cpu/job/cpu.cfs_period_us", "100000\n"}},
         {}},
        {"v1 other controllers only",
         "12:memory:/job\n",
         {{"/sys/fs/cgroup/cpu.max", "100000 100000"}},
         {}},
    }));

#ifdef __linux__
// As under taskset -c N: one processor in the affinity, one usable.
TEST(ProcessorsTest, AffinityOfOneProcessorGivesOne) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        GTEST_SKIP() << "the affinity cannot be set here";
    const unsigned usable = UsableProcessors();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(usable, 1u);
}
#endif

} // namespace
} // namespace zv
