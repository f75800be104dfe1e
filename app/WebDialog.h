// SPDX-License-Identifier: MIT
#pragma once

#include "web/uGridLoc.h"

#include <optional>

class QWidget;

namespace zv {

// A small modal dialog with the web's centre, radius and north to type;
// OK is possible only while every box holds a valid number.
std::optional<TGridLoc> ShowWebDialog(QWidget* owner, const TGridLoc& current);

} // namespace zv
