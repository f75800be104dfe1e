// SPDX-License-Identifier: MIT
#pragma once

#include "web/uCell.h"

#include <cstdint>
#include <vector>

namespace zv {

// The fixed array of the web's cells, in the web's numbering.
class TCells {
public:
    explicit TCells(int32_t count) : Items(size_t(count > 0 ? count : 0)) {}
    TCell& GetCell(int32_t index) { return Items.at(size_t(index)); }
    const TCell& GetCell(int32_t index) const { return Items.at(size_t(index)); }
    int32_t GetCount() const { return int32_t(Items.size()); }

private:
    std::vector<TCell> Items;
};

} // namespace zv
