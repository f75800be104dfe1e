// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace zv {

// The hidden scratch names a TAtomicFile writes beside its target:
// "." NAME "." PID "." COUNTER "." ATTEMPT ".tmp". NAME is the target's name,
// cut (at a UTF-8 character's start) so that the whole scratch name stays
// within the 255 bytes a file name may take, however long the target's
// name is.
std::string ScratchName(const std::string& targetName, unsigned long processId, unsigned counter,
                        unsigned attempt);

// The process id in name when it is a scratch name of targetName.
std::optional<unsigned long> ScratchNameProcess(const std::string& name,
                                                const std::string& targetName);

} // namespace zv
