// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace zv::batch {

// The numbers of the command line: '.' is the decimal point whatever the
// locale, so that scripts work everywhere. Text that is not such a number
// throws EUsageError naming the option and quoting the text.
double ReadNumber(const std::string& option, const std::string& text);
int ReadInteger(const std::string& option, const std::string& text);
// An integer from low to high; one outside throws EUsageError with the range.
int ReadIntegerIn(const std::string& option, const std::string& text, int low, int high);
// Whether text is there and is a number, for a list of numbers of open length.
bool IsNumber(const std::string* text);

} // namespace zv::batch
