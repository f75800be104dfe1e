// SPDX-License-Identifier: MIT
#pragma once

#ifndef _WIN32

#include <csignal>
#include <sys/resource.h>

namespace zv::test {

// While it lives, this process may write files of at most bytes bytes, and a
// write beyond that fails with "File too large" instead of raising SIGXFSZ:
// a disk that fills up part-way through a write, made repeatable.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) : Previous(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit small = Saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, Previous);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Saved{};
    void (*Previous)(int);
};

} // namespace zv::test

#endif
