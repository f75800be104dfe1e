// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

// A text that is not a number, or a format that does not fit its arguments.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure about one file. what() is the whole message; Path() names the
// file and Reason() says why, as the system put it ("Permission denied", "No
// space left on device") or as the reader found it ("Premature end of JPEG
// file"), so that each caller can word the report its own way.
class EFileError : public std::runtime_error {
public:
    // A message about no file in particular: Path() is empty, Reason() the message.
    explicit EFileError(const std::string& message)
        : std::runtime_error(message), FilePath(), Why(message) {}
    EFileError(const std::string& message, std::string path, std::string reason)
        : std::runtime_error(message), FilePath(std::move(path)), Why(std::move(reason)) {}

    const std::string& Path() const { return FilePath; }
    const std::string& Reason() const { return Why; }

private:
    std::string FilePath;
    std::string Why;
};

// A file that cannot be opened, read, written, renamed or closed.
class EInOutError : public EFileError {
public:
    using EFileError::EFileError;
};

// A picture file that cannot be decoded, or that the photograph refuses.
class EImageError : public EFileError {
public:
    using EFileError::EFileError;
};

// The system's text for an errno value; safe to call from several threads.
std::string SystemReason(int error);

// Throws EInOutError reading `<action> "<path>": <system reason>`.
[[noreturn]] void ThrowInOutError(const std::string& action, const std::string& path, int error);
// The same with the reason already worded, as for a Windows error code.
[[noreturn]] void ThrowInOutError(const std::string& action, const std::string& path,
                                  const std::string& reason);

} // namespace zv
