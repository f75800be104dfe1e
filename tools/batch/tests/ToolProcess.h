// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport/ProgramRun.h"

#include <string>
#include <vector>

namespace zv::batch::test {

using TToolRun = zv::test::TProgramRun;

// The built zenvale2-batch.
std::string ToolExecutable();

// Runs the built zenvale2-batch with args in the given locale, standard
// error not a terminal.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale = "C");

// The same run inside this process (options parsed, the run's two streams
// kept, no progress line), for tests that need no separate process.
TToolRun RunInProcess(const std::vector<std::string>& args);

} // namespace zv::batch::test
