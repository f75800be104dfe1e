// SPDX-License-Identifier: MIT
#include "tools/batch/TableFile.h"

#include "platform/Errors.h"

namespace zv::batch {

TTableFile::TTableFile(const std::string& fileName) : File(fileName), Out(this) {}

int TTableFile::overflow(int c) {
    if (c == traits_type::eof())
        return traits_type::not_eof(c);
    const char byte = char(c);
    xsputn(&byte, 1);
    return c;
}

std::streamsize TTableFile::xsputn(const char* data, std::streamsize size) {
    if (Failure)
        return size;
    try {
        File.Write(data, size_t(size));
    } catch (const EInOutError& e) {
        // Kept for Commit, which reports it once at the end of the run.
        Failure = e.Reason();
    }
    return size;
}

void TTableFile::Commit() {
    if (Failure) {
        const std::string& path = File.FileName();
        throw EInOutError("Cannot write file \"" + path + "\": " + *Failure, path, *Failure);
    }
    File.Commit();
}

} // namespace zv::batch
