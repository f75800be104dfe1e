// SPDX-License-Identifier: MIT
#include "testsupport/ProgramRun.h"

#include "testsupport/WholeFile.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <cstdlib>
#include <optional>
#else
#include <sys/wait.h>
#endif

namespace zv::test {

namespace {

// Runs a program through the system's shell and collects its exit status, standard output and
// standard error. Output comes through a pipe that is read to its end, while errors go to a file
// in a temporary folder that is read after the program has ended, so one reader is enough and
// neither stream can block the other. On Windows this process's own environment is changed around
// the call; elsewhere the env command changes it for the child alone. RunProgram puts the
// emulator's words, if any, before the program, and RunHostProgram leaves them out.
std::string ReadWhole(std::FILE* pipe) {
    std::string out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    return out;
}

} // namespace

#ifdef _WIN32

namespace {

// Quoted for cmd.exe and the C runtime's argument splitting.
std::string Quoted(const std::string& arg) {
    std::string quoted = "\"";
    for (char c : arg)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

// There is no env(1): the variables are changed here, inherited by the
// program, and restored afterwards.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
    QTemporaryDir scratch;
    const std::string errFile = scratch.filePath(QStringLiteral("err")).toStdString();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const std::string& entry : environment) {
        const bool remove = entry.rfind('-', 0) == 0;
        const size_t equals = entry.find('=');
        const std::string name = remove ? entry.substr(1) : entry.substr(0, equals);
        const char* old = std::getenv(name.c_str());
        // An empty optional marks a variable that did not exist, so that restoring removes it
        // again instead of leaving some value behind.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // _putenv_s removes a variable when the value is empty, which is how "-NAME" works here.
        _putenv_s(name.c_str(), remove ? "" : entry.substr(equals + 1).c_str());
    }
    std::string command = Quoted(program);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    // cmd.exe strips the outermost quotes from such a line, so the whole command gets one more
    // pair; without it the quotes around the program's path would be lost.
    command = "\"" + command + " 2>" + Quoted(errFile) + "\"";
    TProgramRun run;
    // Binary mode keeps CR LF in the output as the program wrote it.
    std::FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe) {
        run.Out = ReadWhole(pipe);
        run.Status = _pclose(pipe);
        run.Err = ReadFile(errFile);
    }
    for (const auto& [name, value] : saved)
        _putenv_s(name.c_str(), value ? value->c_str() : "");
    return run;
}

std::vector<std::string> BuiltProgramCommand(const std::string& program) {
    return {program};
}

TProgramRun RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    return RunProgram(program, args, environment);
}

#else

namespace {

// Between single quotes the shell takes each character literally except the single quote itself,
// which closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Builds one shell line, for example env -u 'HOME' 'LANG=C' 'prog' 'a b' 2>'errfile'. The order
// matters: env takes its changes first and treats the first other word as the program.
TProgramRun Run(const std::vector<std::string>& words, const std::vector<std::string>& args,
                const std::vector<std::string>& environment) {
    QTemporaryDir scratch;
    const std::string errFile = scratch.filePath(QStringLiteral("err")).toStdString();
    std::string command = "env";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // literal added to a temporary string.
    for (const std::string& entry : environment) {
        const bool unset = entry.rfind('-', 0) == 0;
        command += unset ? " -u " : " ";
        command += Quoted(unset ? entry.substr(1) : entry);
    }
    for (const std::string& word : words) {
        command += ' ';
        command += Quoted(word);
    }
    for (const std::string& arg : args) {
        command += ' ';
        command += Quoted(arg);
    }
    command += " 2>";
    command += Quoted(errFile);
    TProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    // Without a pipe the result keeps its defaults: status -1 and both texts empty.
    if (!pipe)
        return run;
    run.Out = ReadWhole(pipe);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux exit code 3 arrives as 768, and
    // WEXITSTATUS brings it back to 3.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFile(errFile);
    return run;
}

} // namespace

std::vector<std::string> BuiltProgramCommand(const std::string& program) {
    // A cross build runs the program through its emulator (words split at
    // "|"; none natively): without it the shell could not start it.
    std::vector<std::string> words;
    const std::string emulator = ZV_TEST_EMULATOR;
    for (size_t start = 0; start < emulator.size();) {
        // The min turns "not found" into the end of the text, so the last word runs to the end and
        // start then passes it, ending the loop: "emu|-x" gives "emu" and "-x".
        const size_t bar = std::min(emulator.find('|', start), emulator.size());
        words.push_back(emulator.substr(start, bar - start));
        start = bar + 1;
    }
    words.push_back(program);
    return words;
}

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
    return Run(BuiltProgramCommand(program), args, environment);
}

TProgramRun RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    return Run({program}, args, environment);
}

#endif

} // namespace zv::test
