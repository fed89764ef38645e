#pragma once
// Texts from the printer are shown only when they are well-formed UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace lumetor::platform {

// True for well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The text when it is well-formed UTF-8, else nothing.
std::optional<std::string> validUtf8(std::string text);

}  // namespace lumetor::platform
