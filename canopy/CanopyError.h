// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace zv {

// A canopy request that cannot be answered: a zone set or lens function that
// does not fit, a histogram without a threshold, a threshold no bar position
// gives. The message says what to change.
class ECanopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zv
