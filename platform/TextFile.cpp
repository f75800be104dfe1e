#include "platform/TextFile.h"

#include "platform/Errors.h"

#include <cerrno>

namespace zv {

TTextFileWriter::TTextFileWriter(const std::string& fileName, TMode mode) : FileName(fileName) {
    File = std::fopen(fileName.c_str(), mode == TMode::Create ? "wb" : "ab");
    if (!File)
        Fail("Cannot create file");
}

TTextFileWriter::~TTextFileWriter() {
    if (File)
        std::fclose(File);
}

void TTextFileWriter::Fail(const char* what) {
    ThrowInOutError(what, FileName, errno ? errno : EIO);
}

void TTextFileWriter::WriteLine(const std::string& line) {
    if (!File)
        Fail("File not open");
    if (std::fwrite(line.data(), 1, line.size(), File) != line.size() ||
        std::fwrite("\r\n", 1, 2, File) != 2)
        Fail("Cannot write file");
}

void TTextFileWriter::Close() {
    if (!File)
        return;
    std::FILE* file = File;
    File = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed)
        Fail("Cannot write file");
}

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        ThrowInOutError("Cannot open file", fileName, errno);
    std::string data;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, got);
    const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (error)
        ThrowInOutError("Cannot read file", fileName, error);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            lines.push_back(data.substr(start, i - start));
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < data.size())
        lines.push_back(data.substr(start));
    return lines;
}

} // namespace zv
