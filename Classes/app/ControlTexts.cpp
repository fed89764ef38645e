#include "ControlTexts.h"

#include <algorithm>
#include <cmath>

namespace lumetor::app {

std::string keyForTag(const ControlTextTable& table, int64_t tag) {
    if (tag < 1) return {};
    const auto row = std::find_if(table.begin(), table.end(), [tag](const ControlTextRow& r) { return r.tag == tag; });
    return row == table.end() ? std::string() : row->key;
}

double refreshSecondsFromStored(double stored) {
    if (std::isnan(stored) || stored == 0) return 0;
    return std::trunc(std::clamp(stored, 1.0, double(kRefreshChoices)));
}

int refreshItemForInterval(double interval) {
    // Checked before the conversion: a stored number too large for an int (or none at all) selects nothing.
    if (!(interval >= 1 && interval < kRefreshChoices + 1)) return -1;
    return int(interval) - 1;
}

std::optional<int> intervalForChosenItem(int index, double currentInterval) {
    if (index < 0 || index >= kRefreshChoices || index == refreshItemForInterval(currentInterval)) return std::nullopt;
    return index + 1;
}

}  // namespace lumetor::app
