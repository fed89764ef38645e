#pragma once
// Which setting record a read or a send is about: the ten tabs of the
// device-settings window by their numbers, and the administrator access code.
// Inside the program it is this enum; the number's text is written only where
// the link carries it (the "updateConfigureTabs" notification's object).

#include <optional>
#include <string>
#include <string_view>

namespace lumetor::record {

enum class TabId : int {
    PaperInput = 1,
    Maintenance = 2,
    System = 3,
    IPv6 = 4,
    Network1 = 5,
    Network2 = 6,
    Network3 = 7,
    Wireless = 8,
    Printer = 9,
    Remote = 10,
    // Not a tab: the access-code record the system tab's change sheet sends.
    AdminAccessCode = 255,
};

// The window's tabs run from 1 to this.
inline constexpr int kTabCount = 10;

inline int tabNumber(TabId id) { return static_cast<int>(id); }
inline std::string tabIdentifier(TabId id) { return std::to_string(tabNumber(id)); }
// The window's tab an identifier text names; none for any other text ("255" included).
std::optional<TabId> tabFromIdentifier(std::string_view identifier);

}  // namespace lumetor::record
