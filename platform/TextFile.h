// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AtomicFile.h"

#include <string>
#include <vector>

namespace zv {

// Writes a text file line by line, each line followed by CR LF (the files
// the window writes) or LF. The file appears under its name only on Close(),
// complete (see TAtomicFile); a writer destroyed without Close() leaves the
// old file as it was. Any failure throws EInOutError with the file's path
// and the system's reason.
class TTextFileWriter {
public:
    enum class TLineEnd { CrLf, Lf };
    explicit TTextFileWriter(const std::string& fileName, TLineEnd lineEnd = TLineEnd::CrLf);

    void WriteLine(const std::string& line);
    // Flushes to the disk and puts the file in place.
    void Close();

private:
    TAtomicFile File;
    const char* LineEnd;
};

// Reads a text file into lines; a line ends at CR LF, LF or CR. Throws
// EInOutError when the file cannot be opened or read.
std::vector<std::string> ReadTextLines(const std::string& fileName);

} // namespace zv
