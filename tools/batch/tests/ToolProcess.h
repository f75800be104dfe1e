#pragma once

#include <string>
#include <vector>

namespace zv::batch::test {

struct TToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the built zenvale2-batch with args in the C locale, standard error
// not a terminal.
TToolRun RunTool(const std::vector<std::string>& args);

} // namespace zv::batch::test
