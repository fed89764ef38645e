// UTF-8 validity of a product string decoded from a descriptor.
#pragma once

#include <string_view>

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUtf8(std::string_view text);
