#pragma once
// The rules of the scan window's width and height fields: which typed texts are
// accepted, how a size is shown, and how a text is read back.

#include <optional>
#include <string>
#include <string_view>

namespace lumetor::scan {

constexpr size_t kMaxSizeTextLength = 7;
constexpr std::string_view kTwoDecimalsFormat = "%.2f";
constexpr std::string_view kWholeNumberFormat = "%.0f";

// At most 7 characters, only "0" to "9" and at most one ".", and only while
// decimals are allowed at all; the empty text passes.
bool isPartialSizeStringValid(std::string_view text, bool hasDecimalPoint);

// A display format is a fixed-point format with a precision, "%.Nf" (N of 0 to 9);
// anything else is shown with "%.2f", so that no caller-given text ever becomes a
// printf format.
bool isSafeSizeFormat(std::string_view format);

// With a format containing "%.0f" the value rounded half away from zero as a whole
// number ("638" for 637.5); otherwise the value in the format ("8.50" for 8.5).
std::string sizeStringForValue(double value, std::string_view format);

// The text's leading decimal value (0 when it has none); nullopt without a text.
std::optional<double> leadingDecimalValue(const std::string* text);

}  // namespace lumetor::scan
