#pragma once
// Test-side spelling of setting entries, written independently of the builders.

#include <cstdio>
#include <string>
#include <string_view>

namespace lumetor::builders {

inline std::string entry(std::string_view name, std::string_view value) {
    char digits[8];
    std::string text = "@KMZ_SET";
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(name.size()));
    text += digits;
    text += name;
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(value.size()));
    text += digits;
    text += value;
    return text;
}

}  // namespace lumetor::builders
