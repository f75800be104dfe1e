// SPDX-License-Identifier: MIT
#include "platform/Errors.h"

#include <cstring>

namespace zv {

namespace {

// strerror_r comes in two forms; each overload takes the one this system has.
[[maybe_unused]] std::string ReasonText(int result, const char* buffer, int error) {
    // This form returns a status and puts the text in buffer; on failure the number stands in, as
    // in "error 5000".
    return result == 0 ? std::string(buffer) : "error " + std::to_string(error);
}

// This form returns the text itself, which need not lie in buffer, so buffer is ignored.
[[maybe_unused]] std::string ReasonText(const char* text, const char*, int) {
    return text;
}

} // namespace

std::string SystemReason(int error) {
    char buffer[256] = {};
#ifdef _WIN32
    return ReasonText(strerror_s(buffer, sizeof buffer, error), buffer, error);
#else
    // The call's result type, int or char*, picks the overload at compile time.
    return ReasonText(strerror_r(error, buffer, sizeof buffer), buffer, error);
#endif
}

void ThrowInOutError(const std::string& action, const std::string& path, int error) {
    ThrowInOutError(action, path, SystemReason(error));
}

void ThrowInOutError(const std::string& action, const std::string& path,
                     const std::string& reason) {
    // Path and reason also travel apart from the message, for EFileError's accessors.
    throw EInOutError(action + " \"" + path + "\": " + reason, path, reason);
}

} // namespace zv
