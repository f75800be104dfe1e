// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zv {

// Number formatting settings of the user's locale.
struct TFormatSettings {
    char DecimalSeparator = '.';
};

// The settings in force: read from the system locale on first use. Tests and
// tools that need a fixed separator set it directly.
TFormatSettings& FormatSettings();

using TFormatArg = std::variant<int64_t, double, std::string>;

// printf-style formatting with the specifiers %d, %Nd, %s, %.Nf, %f and %%.
// "%.Nf" rounds the exact binary value half away from zero (5.625 gives
// "5.63") and writes the locale's decimal separator. A specifier that does not
// match its argument, or a missing argument, throws std::runtime_error.
std::string FormatArgs(std::string_view format, std::span<const TFormatArg> args);

template <typename T> TFormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_integral_v<T>)
        return int64_t(value);
    else if constexpr (std::is_floating_point_v<T>)
        return double(value);
    else
        return std::string(value);
}

template <typename... Args> std::string Format(std::string_view format, const Args&... args) {
    // An array rather than a vector: result files format a line at a time.
    const std::array<TFormatArg, sizeof...(Args)> list{ToFormatArg(args)...};
    return FormatArgs(format, list);
}

// value in fixed notation with `decimals` digits after the separator,
// rounded half away from zero; a result that rounds to zero carries no sign.
std::string FormatFixed(double value, int decimals, char decimalSeparator);

// Text to number with the locale's decimal separator. Leading and trailing
// blanks are allowed; anything else that is not a number throws
// EConvertError quoting the text.
int32_t StrToInt(const std::string& text);
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, char decimalSeparator);

} // namespace zv
