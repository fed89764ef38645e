#pragma once
// Which status blocks each table, settings tab and the job log needs, in the
// order they are read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "TabId.h"

namespace lumetor::link {

using BlockCodes = std::vector<std::uint8_t>;

// The refresh timer's list number (all bits set).
inline constexpr std::int32_t kTimerRefresh = -1;

// What a main-window list depends on besides its number.
struct DeviceTraits {
    int deviceType = 0;       // 0 unknown, 1 or 2
    bool hasPDLMenu = false;  // the general block's PDL menu is not 0
};

// The list of the main window's table `list` (-1 timer, 2 supplies, 3 system,
// 4 counters, 5 network, 6 everything; any other number: the status block).
BlockCodes mainWindowBlocks(std::int32_t list, const DeviceTraits& traits);

// The list of a settings tab; empty for the access-code record.
BlockCodes settingsTabBlocks(record::TabId tab);

// The 40 job-log blocks.
BlockCodes jobLogBlocks();

}  // namespace lumetor::link
