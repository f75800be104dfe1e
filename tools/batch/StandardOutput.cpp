// SPDX-License-Identifier: MIT
#include "tools/batch/StandardOutput.h"

#include "platform/Errors.h"

#include <cerrno>

namespace zv::batch {

TStandardOutput::TStandardOutput(std::FILE* file) : File(file), Out(this) {}

int TStandardOutput::overflow(int c) {
    if (c == traits_type::eof())
        return traits_type::not_eof(c);
    const char byte = char(c);
    xsputn(&byte, 1);
    return c;
}

// The file's own buffer collects the lines; later writes after a failure
// are dropped, and Finish reports it.
std::streamsize TStandardOutput::xsputn(const char* data, std::streamsize size) {
    if (!Failure && std::fwrite(data, 1, size_t(size), File) != size_t(size))
        Failure = SystemReason(errno);
    return size;
}

int TStandardOutput::sync() {
    if (!Failure && std::fflush(File) != 0)
        Failure = SystemReason(errno);
    return 0;
}

void TStandardOutput::Finish() {
    sync();
    if (Failure)
        throw EInOutError("Cannot write standard output: " + *Failure, "standard output", *Failure);
}

} // namespace zv::batch
