// SPDX-License-Identifier: MIT
#include "platform/UniqueFolder.h"

#ifdef _WIN32
#include "platform/Win32.h"

#include <atomic>
#else
#include <cstdlib>
#endif

namespace zv {

#ifdef _WIN32

// Claims a name by creating the folder itself, so two callers cannot both get it. On Windows the
// placeholder gives way to the process id, a dash and a counter shared by all threads: "tmpXXXXXX"
// in process 812 may become "tmp812-0". Only a name already taken leads to another try, up to 100,
// and pattern changes only on success. Elsewhere mkdtemp fills in the placeholder within the
// string's own buffer.
bool MakeUniqueFolder(std::string& pattern) {
    constexpr std::string_view kPlaceholder = "XXXXXX";
    if (pattern.size() < kPlaceholder.size() ||
        pattern.compare(pattern.size() - kPlaceholder.size(), kPlaceholder.size(), kPlaceholder) !=
            0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    static std::atomic<unsigned> counter{0};
    const std::string stem = pattern.substr(0, pattern.size() - kPlaceholder.size());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(counter.fetch_add(1));
        if (CreateDirectoryW(WidePath(name).c_str(), nullptr)) {
            pattern = name;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

#else

bool MakeUniqueFolder(std::string& pattern) {
    return mkdtemp(pattern.data()) != nullptr;
}

#endif

} // namespace zv
