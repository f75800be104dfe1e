// SPDX-License-Identifier: MIT
#include "tools/batch/tests/ToolProcess.h"

#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"

#include <sstream>

namespace zv::batch::test {

// Runs the batch tool for tests in two ways: as a separate process from the path ZV_BATCH_EXE, or
// in this process by parsing the options and giving RunBatch two string streams. Both return a
// TToolRun.
std::string ToolExecutable() {
    return ZV_BATCH_EXE;
}

TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale) {
    // LC_ALL outranks LANG and the other LC_ variables.
    return zv::test::RunProgram(ZV_BATCH_EXE, args, {"LC_ALL=" + locale});
}

TToolRun RunInProcess(const std::vector<std::string>& args) {
    const TBatchOptions options = ParseBatchOptions(args);
    std::ostringstream out, err;
    TToolRun run;
    run.Status = RunBatch(options, out, err, false);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

} // namespace zv::batch::test
