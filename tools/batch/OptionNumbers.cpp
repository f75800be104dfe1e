// SPDX-License-Identifier: MIT
#include "tools/batch/OptionNumbers.h"

#include "platform/Errors.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"

namespace zv::batch {

// No range is checked here; limits on the value are left to the caller.
double ReadNumber(const std::string& option, const std::string& text) {
    try {
        return StrToFloat(text, '.');
    } catch (const EConvertError&) {
        throw EUsageError(option + ": '" + text + "' is not a number");
    }
}

int ReadInteger(const std::string& option, const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        throw EUsageError(option + ": '" + text + "' is not an integer");
    }
}

// Both ends are allowed: with 1..10, 10 is returned and 11 throws.
int ReadIntegerIn(const std::string& option, const std::string& text, int low, int high) {
    const int value = ReadInteger(option, text);
    if (value < low || value > high)
        throw EUsageError(option + ": " + text + " is not within " + std::to_string(low) + ".." +
                          std::to_string(high));
    return value;
}

// Null, as TOptionValues::Peek gives at the end of the arguments, ends a list just as text that is
// no number does. The parsing matches ReadNumber's, so text accepted here does not throw there.
bool IsNumber(const std::string* text) {
    if (!text)
        return false;
    try {
        StrToFloat(*text, '.');
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace zv::batch
