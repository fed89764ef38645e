/*
 * Supplies simple key-to-text functions and fills numbered placeholders in texts.
 */
#include "Localizer.h"

namespace lumetor::platform {

Localizer keyLocalizer() {
    return [](const std::string& key) { return key; };
}

Localizer tableLocalizer(std::map<std::string, std::string> texts) {
    // The table moves into the returned function, which owns it from then on.
    return [texts = std::move(texts)](const std::string& key) {
        const auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    };
}

std::string substitutePlaceholders(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < args.size()) {
                // Arguments are not scanned again, so a "%2" inside one stays. Only one digit
                // counts: "%10" is the first argument followed by "0".
                out += args[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace lumetor::platform
