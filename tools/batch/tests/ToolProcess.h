// SPDX-License-Identifier: MIT
#pragma once

#include "platform/tests/ProgramRun.h"

#include <string>
#include <vector>

namespace zv::batch::test {

using TToolRun = zv::test::TProgramRun;

// Runs the built zenvale2-batch with args in the given locale, standard
// error not a terminal.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale = "C");

} // namespace zv::batch::test
