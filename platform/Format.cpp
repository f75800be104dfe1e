// SPDX-License-Identifier: MIT
#include "platform/Format.h"

#include "platform/Errors.h"
#include "platform/EscapeText.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Turns numbers into text and back without depending on the C locale. The decimal separator comes
// from one shared settings object, filled from the system locale on first use, or from the caller.
// FormatArgs walks the format string and takes the arguments in order, passing floating-point ones
// to FormatFixed. StrToInt and StrToFloat trim blanks, check the syntax themselves and throw
// EConvertError, quoting the text as it was given.
TFormatSettings SystemFormatSettings() {
    TFormatSettings settings;
    const QString point = QLocale::system().decimalPoint();
    // DecimalSeparator is a single char, so a separator that is longer or outside ASCII cannot be
    // held and the default '.' stays.
    if (point.size() == 1 && point[0].unicode() < 128)
        settings.DecimalSeparator = char(point[0].unicode());
    return settings;
}

[[noreturn]] void BadFormat(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) +
                        "' invalid or incompatible with argument");
}

// Line ends do not count as blanks, so both parsers refuse "5\n".
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

TFormatSettings& FormatSettings() {
    // Built once and returned by reference: assigning through it changes the separator for later
    // FormatArgs calls and for StrToFloat without a separator argument.
    static TFormatSettings settings = SystemFormatSettings();
    return settings;
}

// Prints the magnitude with spare digits, then rounds the decimal text by hand and puts separator
// and sign back. 5.625 with 2 decimals prints as 5.62500..., keeps "562", sees a 5 next and
// becomes "563", written 5.63.
std::string FormatFixed(double value, int decimals, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (decimals < 0)
        decimals = 0;
    // to_chars prints the exact binary value, independent of the C locale.
    // Twenty digits more than wanted always show whether the rest is below one
    // half: a value whose digit after the last kept one is 5 is at least
    // 0.5e-decimals, so its spacing to the next double exceeds 1e-(decimals+17).
    const double magnitude = std::fabs(value);
    const int precision = decimals + 20;
    // The largest double has 309 digits before the point, so 340 more than the precision leaves
    // room for those and the point.
    std::string digits(size_t(precision) + 340, '\0');
    const auto printed = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                       std::chars_format::fixed, precision);
    digits.resize(size_t(printed.ptr - digits.data()));
    // The precision is at least 20, so there is a point to find and a digit after the last one
    // kept.
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1, size_t(decimals));
    // A rest that begins with 5 is at least one half, so this digit alone decides. As the sign was
    // dropped, rounding up means away from zero.
    const bool roundUp = digits[point + 1 + size_t(decimals)] >= '5';
    std::string kept = whole + fraction;
    if (roundUp) {
        size_t i = kept.size();
        // Carries leftwards through nines: 9.996 with 2 decimals keeps "999", turns it into "000"
        // and puts a 1 in front, giving "1000", written 10.00.
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
            if (i == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    // Counted from the right, because a carry may have made the whole part one digit longer.
    const size_t wholeLength = kept.size() - size_t(decimals);
    std::string result = kept.substr(0, wholeLength);
    if (decimals > 0) {
        result += decimalSeparator;
        result += kept.substr(wholeLength);
    }
    // Tests the rounded digits rather than the value, so -0.001 with 2 decimals gives "0.00"
    // without a sign.
    const bool isZero = kept.find_first_not_of('0') == std::string::npos;
    if (std::signbit(value) && !isZero)
        result.insert(result.begin(), '-');
    return result;
}

// A specifier is '%', an optional width, an optional '.' with precision, and a letter. Each one
// except "%%" uses up one argument, whose variant type must match the letter: nothing is
// converted, so an integer given to %f throws.
std::string FormatArgs(std::string_view format, std::span<const TFormatArg> args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= format.size())
            BadFormat(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        int width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            width = width * 10 + (format[i++] - '0');
        // -1 stands for no precision, which %f turns into 2 decimals; a '.' without digits after
        // it means 0.
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            precision = 0;
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                precision = precision * 10 + (format[i++] - '0');
        }
        if (i >= format.size() || next >= args.size())
            BadFormat(format);
        const TFormatArg& arg = args[next++];
        std::string field;
        switch (format[i]) {
        case 'd':
            if (!std::holds_alternative<int64_t>(arg))
                BadFormat(format);
            field = std::to_string(std::get<int64_t>(arg));
            break;
        case 'f':
            if (!std::holds_alternative<double>(arg))
                BadFormat(format);
            field = FormatFixed(std::get<double>(arg), precision < 0 ? 2 : precision,
                                FormatSettings().DecimalSeparator);
            break;
        case 's':
            if (!std::holds_alternative<std::string>(arg))
                BadFormat(format);
            field = std::get<std::string>(arg);
            break;
        default:
            BadFormat(format);
        }
        // Width only pads on the left and never cuts: "%5d" with 42 gives three spaces and "42",
        // while "%1d" still gives "42".
        if (int(field.size()) < width)
            field.insert(0, size_t(width) - field.size(), ' ');
        out += field;
    }
    return out;
}

// Takes an optional sign, then decimal digits, or hexadecimal ones after '$' or "0x"; the sign
// comes before the prefix, so "-$10" gives -16.
int32_t StrToInt(const std::string& text) {
    const std::string t = Trimmed(text);
    const auto fail = [&]() {
        return EConvertError("'" + EscapeControlCharacters(text) +
                             "' is not a valid integer value");
    };
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Reached by empty text, a lone sign and a prefix with no digits after it.
    if (i >= t.size())
        throw fail();
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw fail();
        value = value * base + digit;
        // Checked after each digit, so value stays far from the int64_t limit however long the
        // text is. The bound is 2147483648, one above the int32_t maximum, because -2147483648 is
        // valid and the sign is applied only after the loop.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            throw fail();
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus sign, which the loop lets through.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw fail();
    return int32_t(value);
}

double StrToFloat(const std::string& text) {
    return StrToFloat(text, FormatSettings().DecimalSeparator);
}

// Checks the text while copying it into c with '.' as separator, then lets from_chars convert the
// copy. With ',' as separator, "1,5e3" becomes "1.5e3" and gives 1500.
double StrToFloat(const std::string& text, char decimalSeparator) {
    const std::string t = Trimmed(text);
    const auto fail = [&]() {
        return EConvertError("'" + EscapeControlCharacters(text) +
                             "' is not a valid floating point value");
    };
    // Accept: [sign] digits [sep digits] [e [sign] digits], at least one digit
    // in the mantissa. Rewrite into C syntax for strtod.
    std::string c;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        c += t[i++];
    size_t mantissaDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        c += t[i++];
        ++mantissaDigits;
    }
    if (i < t.size() && t[i] == decimalSeparator) {
        c += '.';
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++mantissaDigits;
        }
    }
    // Digits on either side of the separator are enough, so ".5" and "5." pass, but a lone
    // separator does not.
    if (mantissaDigits == 0)
        throw fail();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            c += t[i++];
        size_t exponentDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            throw fail();
    }
    // Anything left over, such as a second separator or a unit after the number, makes the whole
    // text invalid.
    if (i != t.size())
        throw fail();
    double value = 0;
    const char* first = c.data();
    // from_chars accepts a leading minus but not a leading plus.
    if (*first == '+')
        ++first;
    const auto parsed = std::from_chars(first, c.data() + c.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        if (c.find("e-") != std::string::npos)
            return 0.0;
        throw fail();
    }
    if (parsed.ec != std::errc() || std::isinf(value))
        throw fail();
    return value;
}

} // namespace zv
