#pragma once
// Which tabs the settings window shows: the paper-input tab alone without the
// access code, all ten with it, less the printer tab without a PCL menu and
// the remote tab unless the machine type is 1. Tabs keep the order of their
// numbers; a tab put back goes to its number's place when that lies inside
// the tabs shown, else to the end.

#include <vector>

#include "SettingsTab.h"

namespace lumetor::settings {

class TabSet {
public:
    TabSet() : shown_{TabId::PaperInput} {}

    const std::vector<TabId>& shown() const { return shown_; }
    bool contains(TabId id) const;
    int indexOf(TabId id) const;  // -1 when not shown

    // The changes, as (index, tab) insertions and tab removals, each applied
    // here and reported to `inserted` / `removed` in the order made.
    template <typename Inserted, typename Removed>
    void setVerified(bool verified, Inserted inserted, Removed removed);
    // Where `id` goes when put back.
    int insertionIndex(TabId id) const;
    // Puts `id` back at its index (true) or takes it away (false); answers
    // the index it went to, or -1 when nothing changed.
    int insert(TabId id);
    bool remove(TabId id);

private:
    std::vector<TabId> shown_;
};

// The nine tabs the access code adds, in their order.
inline constexpr TabId kVerifiedTabs[] = {TabId::Maintenance, TabId::System,   TabId::IPv6,
                                          TabId::Network1,    TabId::Network2, TabId::Network3,
                                          TabId::Wireless,    TabId::Printer,  TabId::Remote};

template <typename Inserted, typename Removed>
void TabSet::setVerified(bool verified, Inserted inserted, Removed removed) {
    if (verified && shown_.size() == 1) {
        for (TabId id : kVerifiedTabs) {
            shown_.push_back(id);
            inserted(static_cast<int>(shown_.size()) - 1, id);
        }
    } else if (!verified && shown_.size() >= 2) {
        for (TabId id : kVerifiedTabs) {
            if (remove(id)) {
                removed(id);
            }
        }
    }
}

}  // namespace lumetor::settings
