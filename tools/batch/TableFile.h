// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AtomicFile.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace zv::batch {

// The --output file as a stream. Written through TAtomicFile, so the file
// appears under its name only when Commit() finds every line written; a
// run that cannot write it completely leaves the old file (or none).
class TTableFile : private std::streambuf {
public:
    // Throws EInOutError when the file cannot be created.
    explicit TTableFile(const std::string& fileName);

    std::ostream& Stream() { return Out; }
    // Puts the file in place; throws EInOutError with the first write
    // failure's reason, or the commit's own.
    void Commit();

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;

    TAtomicFile File;
    // The first failure; later writes are dropped and Commit reports it.
    std::optional<std::string> Failure;
    std::ostream Out;
};

} // namespace zv::batch
