#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zv {

// Writes a text file line by line; every line ends with CR LF. Any failure to
// create, write or close throws EInOutError naming the file.
class TTextFileWriter {
public:
    enum class TMode { Create, Append };
    explicit TTextFileWriter(const std::string& fileName, TMode mode = TMode::Create);
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    void WriteLine(const std::string& line);
    // Flushes and closes; throws if the data could not be written.
    void Close();

private:
    [[noreturn]] void Fail(const char* what);
    std::string FileName;
    std::FILE* File = nullptr;
};

// Reads a text file into lines; a line ends at CR LF, LF or CR. Throws
// EInOutError when the file cannot be opened or read.
std::vector<std::string> ReadTextLines(const std::string& fileName);

} // namespace zv
