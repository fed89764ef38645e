#include "KMZString.h"

namespace lumetor::strings {
namespace {

// Space through "-", "/" through "?", "A" through "~": printable ASCII without "." and "@".
bool isRunCharacter(unsigned char c) {
    return (c >= 0x20 && c <= 0x2d) || (c >= 0x2f && c <= 0x3f) || (c >= 0x41 && c <= 0x7e);
}

// One or more runs joined by single dots, nothing else.
bool isDottedRuns(std::string_view part) {
    if (part.empty()) return false;
    bool runOpen = false;
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '.') {
            if (!runOpen) return false;  // leading or doubled dot
            runOpen = false;
        } else if (isRunCharacter(c)) {
            runOpen = true;
        } else {
            return false;
        }
    }
    return runOpen;  // no trailing dot
}

}  // namespace

bool containsString(std::string_view text, std::string_view needle) {
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool isValidEmail(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos) return false;
    return isDottedRuns(text.substr(0, at)) && isDottedRuns(text.substr(at + 1));
}

}  // namespace lumetor::strings
