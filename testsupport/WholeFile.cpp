// SPDX-License-Identifier: MIT
#include "testsupport/WholeFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zv::test {

// Reads and writes whole files in binary mode, so line ends and NUL bytes pass unchanged. A file
// that cannot be opened reads as empty, while a failed write throws.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string content = ReadFile(path);
    return {content.begin(), content.end()};
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    // This also catches a failed open, since the stream then stays in its failed state through the
    // write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace zv::test
