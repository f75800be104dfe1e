#pragma once

#include <string>
#include <vector>

namespace zv::batch::test {

struct TToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the built zenvale2-batch with args in the given locale, standard
// error not a terminal.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& locale = "C");

} // namespace zv::batch::test
