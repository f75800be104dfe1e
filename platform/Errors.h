#pragma once

#include <stdexcept>
#include <string>

namespace zv {

// A text that is not a number, or a format that does not fit its arguments.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read, written or closed.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture file that cannot be decoded.
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zv
