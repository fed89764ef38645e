#pragma once
// Two text tests shared by the windows, the string handlers and the scanner.

#include <string_view>

namespace lumetor::strings {

// True when `needle` occurs in `text` (case-sensitive); an empty needle never occurs.
bool containsString(std::string_view text, std::string_view needle);

// True when the whole of `text` is an e-mail address: a local part and a domain,
// one "@" between them, each made of runs of printable ASCII other than "." and
// "@", joined by single dots.
bool isValidEmail(std::string_view text);

}  // namespace lumetor::strings
