// SPDX-License-Identifier: MIT
#include "platform/tests/ProgramRun.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace zv::test {

namespace {

std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
    QTemporaryDir scratch;
    const std::string errFile = scratch.filePath(QStringLiteral("err")).toStdString();
    std::string command = "env";
    for (const std::string& entry : environment)
        command +=
            entry.rfind('-', 0) == 0 ? " -u " + Quoted(entry.substr(1)) : " " + Quoted(entry);
    // A cross build runs the program through its emulator (words split at
    // "|"; none natively): without it the shell could not start it.
    const std::string emulator = ZV_TEST_EMULATOR;
    for (size_t start = 0; start < emulator.size();) {
        const size_t bar = std::min(emulator.find('|', start), emulator.size());
        command += " " + Quoted(emulator.substr(start, bar - start));
        start = bar + 1;
    }
    command += " " + Quoted(program);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " 2>" + Quoted(errFile);
    TProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, got);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile, std::ios::binary);
    std::stringstream content;
    content << err.rdbuf();
    run.Err = content.str();
    return run;
}

} // namespace zv::test
