#include "TabId.h"

#include <charconv>

namespace lumetor::record {

std::optional<TabId> tabFromIdentifier(std::string_view identifier) {
    int number = 0;
    const auto [end, error] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), number);
    if (error != std::errc() || end != identifier.data() + identifier.size() || number < 1 || number > kTabCount) {
        return std::nullopt;
    }
    return static_cast<TabId>(number);
}

}  // namespace lumetor::record
