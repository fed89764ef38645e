/*
 * Checks typed size texts, prints sizes and reads them back, as free functions that share nothing
 * but the constants. The functions compare characters with ASCII ranges, so digits and spaces of
 * other scripts are not recognised. A text that passes the partial check need not be a number yet:
 * "" and "." pass, and leadingDecimalValue then gives 0 for them.
 */
#include "SizeFormatterRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumetor::scan {

namespace {
constexpr char kDecimalPoint = '.';
constexpr int kMaxPrecision = 9;
constexpr size_t kFormattedSizeBuffer = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

bool isPartialSizeStringValid(std::string_view text, bool hasDecimalPoint) {
    if (!hasDecimalPoint || text.size() > kMaxSizeTextLength) return false;
    int points = 0;
    for (char c : text) {
        if (c == kDecimalPoint) {
            // "1.5" passes; "1.5." fails at its second point.
            if (++points > 1) return false;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

bool isSafeSizeFormat(std::string_view format) {
    return format.size() == 4 && format.substr(0, 2) == "%." && isDigit(format[2]) && format[3] == 'f' &&
           format[2] - '0' <= kMaxPrecision;
}

std::string sizeStringForValue(double value, std::string_view format) {
    char text[kFormattedSizeBuffer];
    // A search, not a comparison: "%.0f mm" also comes here, and its other characters are dropped.
    if (format.find(kWholeNumberFormat) != std::string_view::npos) {
        // + 0.0 turns a rounded -0 into 0.
        std::snprintf(text, sizeof text, "%.0f", std::round(value) + 0.0);
        return text;
    }
    // "%.3f" gives precision 3; "%d" is refused and gives 2.
    const int precision = isSafeSizeFormat(format) ? format[2] - '0' : 2;
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

std::optional<double> leadingDecimalValue(const std::string* text) {
    if (!text) return std::nullopt;
    std::string_view rest(*text);
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    // The sign is taken off here because from_chars accepts no leading "+". After it "--5" has no
    // digit in front, so the range stays empty and the result is 0.
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Only plain decimals with an optional exponent; from_chars reads no locale.
    size_t end = 0;
    while (end < rest.size() && isDigit(rest[end])) ++end;
    if (end < rest.size() && rest[end] == kDecimalPoint) {
        ++end;
        while (end < rest.size() && isDigit(rest[end])) ++end;
    }
    if (end < rest.size() && (rest[end] == 'e' || rest[end] == 'E')) {
        // The exponent counts only with a digit behind it: "2e3" is 2000, but "2e+" ends before
        // the "e" and reads as 2.
        size_t e = end + 1;
        if (e < rest.size() && (rest[e] == '+' || rest[e] == '-')) ++e;
        if (e < rest.size() && isDigit(rest[e])) {
            while (e < rest.size() && isDigit(rest[e])) ++e;
            end = e;
        }
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(rest.data(), rest.data() + end, value, std::chars_format::general);
    // An out-of-range number such as "1e999" also ends here as 0.
    if (error != std::errc() || ptr == rest.data()) return 0.0;
    if (!std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

}  // namespace lumetor::scan
