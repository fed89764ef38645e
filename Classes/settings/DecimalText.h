#pragma once
// Numbers as the settings fields read and show them: the leading number of a
// text (the rest ignored, no number reads as 0), fixed-point formatting that
// ignores the user's locale, and cutting to a number of decimals as the
// decimal text reads, so that 4.35 cut to two decimals stays 4.35 although
// its binary value lies just below.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumetor::settings {

// The number the text starts with, after leading blanks; 0 when none.
double leadingDouble(std::string_view text);
// The whole number the text starts with, saturated to 64 bits; 0 when none.
std::int64_t leadingInteger(std::string_view text);
// The value with `decimals` decimals, rounded half away from zero as printf does.
std::string fixedText(double value, int decimals);
// The value with its decimals beyond `decimals` dropped (toward zero).
double cutToDecimals(double value, int decimals);
// True when the value has digits beyond `decimals` decimals.
bool hasMoreDecimals(double value, int decimals);
// The value times 10^decimals, rounded to the nearest whole number.
std::int64_t scaledRound(double value, int decimals);

}  // namespace lumetor::settings
