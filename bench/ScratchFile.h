// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The path of a new empty file in the system's scratch folder, named
// <stem>_XXXXXX<suffix>; the caller removes it.
std::string NewScratchFile(const std::string& stem, const std::string& suffix);
