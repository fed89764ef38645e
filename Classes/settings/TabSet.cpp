#include "TabSet.h"

#include <algorithm>

namespace lumetor::settings {

bool TabSet::contains(TabId id) const { return indexOf(id) >= 0; }

int TabSet::indexOf(TabId id) const {
    const auto found = std::find(shown_.begin(), shown_.end(), id);
    return found == shown_.end() ? -1 : static_cast<int>(found - shown_.begin());
}

// Tab number 9 wants index 8: with nine tabs shown it goes before the last, with eight or fewer to
// the end.
int TabSet::insertionIndex(TabId id) const {
    const int wanted = tabNumber(id) - 1;
    const int count = static_cast<int>(shown_.size());
    return wanted >= 0 && wanted < count ? wanted : count;
}

int TabSet::insert(TabId id) {
    if (contains(id)) {
        return -1;
    }
    const int index = insertionIndex(id);
    shown_.insert(shown_.begin() + index, id);
    return index;
}

bool TabSet::remove(TabId id) {
    const int index = indexOf(id);
    if (index < 0) {
        return false;
    }
    shown_.erase(shown_.begin() + index);
    return true;
}

}  // namespace lumetor::settings
