// SPDX-License-Identifier: MIT
#include "platform/TextFile.h"

#include "platform/Errors.h"

#include <cerrno>

namespace zv {

// Writing passes each line and its line end straight to a TAtomicFile, whose Commit is reached
// only through Close. Reading goes the other way: the whole file is loaded into memory first and
// then split, so a line end that straddles two reads needs no special care.
TTextFileWriter::TTextFileWriter(const std::string& fileName, TLineEnd lineEnd)
    : File(fileName), LineEnd(lineEnd == TLineEnd::CrLf ? "\r\n" : "\n") {}

void TTextFileWriter::WriteLine(const std::string& line) {
    File.Write(line);
    File.Write(LineEnd);
}

void TTextFileWriter::Close() {
    File.Commit();
}

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    // Binary mode, so that CR reaches the splitting loop on Windows too.
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        ThrowInOutError("Cannot open file", fileName, errno);
    std::string data;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, got);
    // Taken before fclose, which may change errno.
    const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (error)
        ThrowInOutError("Cannot read file", fileName, error);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            lines.push_back(data.substr(start, i - start));
            // CR LF ends one line, not two: "a\r\n\nb" gives "a", "" and "b".
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last line without a line end still counts, while a final line end adds no empty line.
    if (start < data.size())
        lines.push_back(data.substr(start));
    return lines;
}

} // namespace zv
