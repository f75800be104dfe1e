// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace zv {

// Told true when long work starts and false when it ends, so that a window
// can show its busy cursor. The core never needs one: empty means nobody is
// watching.
using TBusyIndicator = std::function<void(bool busy)>;

// Reports busy for its lifetime to indicator, if there is one.
class TBusyScope {
public:
    explicit TBusyScope(const TBusyIndicator& indicator) : Indicator(indicator) {
        if (Indicator)
            Indicator(true);
    }
    ~TBusyScope() {
        if (Indicator)
            Indicator(false);
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    const TBusyIndicator& Indicator;
};

} // namespace zv
