#pragma once
// The control-text table ("UIStringTable": a control's tag to its text key)
// and the refresh-interval list.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumetor::app {

struct ControlTextRow {
    int64_t tag = 0;
    std::string key;
};
using ControlTextTable = std::vector<ControlTextRow>;

// The key of the first row with this tag; "" for a tag below 1 or without a row.
std::string keyForTag(const ControlTextTable& table, int64_t tag);

// The refresh list offers 1 to 5 seconds.
inline constexpr int kRefreshChoices = 5;
// The stored "TimerInterval" (seconds, any number the settings file holds)
// as one of the list's choices: 0 stays 0 (nothing stored, no item), text
// that is no number gives 0, anything else is clamped to 1 to 5 seconds and
// its fraction cut off, before any conversion to an integer.
double refreshSecondsFromStored(double stored);
// The item shown for a stored interval: its whole seconds - 1; -1 (no item)
// for an interval outside the list.
int refreshItemForInterval(double interval);
// The interval to store and apply when item `index` is chosen; none when it
// is the one already in force (or outside the list).
std::optional<int> intervalForChosenItem(int index, double currentInterval);

}  // namespace lumetor::app
