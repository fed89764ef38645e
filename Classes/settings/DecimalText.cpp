/*
 * Parses, formats and cuts decimal numbers without using the locale. The two readers skip blanks
 * and one plus sign, then let from_chars take the longest number at the front. Cutting and the
 * test for further decimals share snappedScale, so they agree on which values count as whole after
 * scaling.
 */
#include "DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumetor::settings {

namespace {

// Binary doubles of decimal texts miss their scaled whole value by a few units
// in the last place; anything closer than this counts as that whole value.
constexpr double kDecimalSlack = 1e-9;

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    return text;
}

double powerOfTen(int decimals) { return std::pow(10.0, decimals); }

// The scaled value, snapped to the whole number it is meant to be.
double snappedScale(double value, int decimals) {
    // For 4.35 and two decimals the product is just below 435; the gap is far under the slack, so
    // 435 is returned. The slack grows with the value above 1 and stays absolute below it.
    const double scaled = value * powerOfTen(decimals);
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) <= kDecimalSlack * std::fmax(1.0, std::fabs(scaled))) {
        return nearest;
    }
    return scaled;
}

}  // namespace

double leadingDouble(std::string_view text) {
    text = skipBlanks(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    // from_chars also reads "inf" and "nan"; those count as no number.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::int64_t leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On this error value is left unset, so the sign in the text decides which limit is returned.
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    }
    return error == std::errc() ? value : 0;
}

std::string fixedText(double value, int decimals) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    // The buffer holds the 309 whole digits of the largest double with room for some decimals; a
    // longer result gives "0".
    if (error != std::errc()) {
        return "0";
    }
    std::string text(buffer, end);
    // Rounding can leave a sign on a zero: -0.004 with two decimals prints as "-0.00" and becomes
    // "0.00".
    if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);  // no "-0.00"
    }
    return text;
}

double cutToDecimals(double value, int decimals) {
    // Truncation works toward zero on both sides: 4.359 gives 4.35 and -4.359 gives -4.35.
    return std::trunc(snappedScale(value, decimals)) / powerOfTen(decimals);
}

bool hasMoreDecimals(double value, int decimals) {
    const double scaled = snappedScale(value, decimals);
    // 4.35 scales to 43.5 for one decimal, so true; for two it snaps to 435, so false.
    return scaled != std::trunc(scaled);
}

std::int64_t scaledRound(double value, int decimals) {
    // llround takes halves away from zero: with no decimals 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int64_t>(std::llround(value * powerOfTen(decimals)));
}

}  // namespace lumetor::settings
