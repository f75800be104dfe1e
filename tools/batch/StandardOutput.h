// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace zv::batch {

// Standard output as a stream that keeps the system's reason for the first
// write that failed (a full disk, a closed pipe), which std::cout forgets.
// Flushing writes what is buffered, so a reader of a pipe gets every line
// as soon as it is flushed.
class TStandardOutput : private std::streambuf {
public:
    explicit TStandardOutput(std::FILE* file = stdout);

    std::ostream& Stream() { return Out; }
    // Writes the rest; throws EInOutError with the first failure's reason.
    void Finish();

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

    std::FILE* File;
    std::optional<std::string> Failure;
    std::ostream Out;
};

} // namespace zv::batch
