// SPDX-License-Identifier: MIT
#include "tools/batch/tests/ToolProcess.h"

namespace zv::batch::test {

TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale) {
    return zv::test::RunProgram(ZV_BATCH_EXE, args, {"LC_ALL=" + locale});
}

} // namespace zv::batch::test
