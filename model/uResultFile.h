#pragma once

#include <string>

namespace zv {

// The result-file writers' report of a failed write: the path alone, in a
// message box captioned with the application's title.
void ReportResultFileFailure(const std::string& fileName);

} // namespace zv
