#include "tools/batch/tests/ToolProcess.h"

#include "tools/batch/tests/TestPhotos.h"

#include <cstdio>
#include <sys/wait.h>

namespace zv::batch::test {

namespace {

std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale) {
    TTempDir scratch;
    std::string command = "LC_ALL=" + Quoted(locale) + " " + Quoted(ZV_BATCH_EXE);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " 2>" + Quoted(scratch.File("err"));
    TToolRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, got);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFile(scratch.File("err"));
    return run;
}

} // namespace zv::batch::test
