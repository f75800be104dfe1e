// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace zv::test {

struct TProgramRun {
    int Status = -1; // exit status, -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// Runs program with args through env(1) (on Windows through the shell with
// the variables changed in this process meanwhile): environment entries
// "NAME=value" set a variable, "-NAME" removes one. Standard error is not a
// terminal.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {});

// The same for a program of the machine that runs the tests (a shell, an
// interpreter), which a cross build's emulator must not start.
TProgramRun RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment = {});

// The words that start a program of the build: the cross build's emulator,
// if any, then the program.
std::vector<std::string> BuiltProgramCommand(const std::string& program);

} // namespace zv::test
