// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv {

// One line of /proc/self/cgroup, "ID:CONTROLLERS:PATH": the unified (version
// 2) hierarchy has no controllers, a version 1 hierarchy names its own.
struct TCgroupLine {
    std::string Controllers; // comma-separated; empty for version 2
    std::string Path;        // the group's path below its hierarchy's root
    bool Names(const std::string& controller) const;
};

// The lines of /proc/self/cgroup's text; a line without two colons is skipped.
std::vector<TCgroupLine> ParseProcCgroups(const std::string& text);

// The group's folder below root and those above it up to root itself: a
// limit set on a parent (a container, a job, a service) binds as much as
// the group's own. Inside a container the path is often the host's and only
// the root exists: it holds the container's own limit then.
std::vector<std::string> CgroupFolderAndParents(const std::string& root, std::string path);

} // namespace zv
