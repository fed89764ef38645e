// Which tabs show for each access level, and where a tab put back goes.
#include <gtest/gtest.h>

#include <vector>

#include "TabSet.h"

namespace {

using lumetor::settings::TabId;
using lumetor::settings::TabSet;

std::vector<int> numbers(const TabSet& set) {
    std::vector<int> out;
    for (TabId id : set.shown()) out.push_back(static_cast<int>(id));
    return out;
}

void verify(TabSet& set, bool verified) {
    set.setVerified(
        verified, [](int, TabId) {}, [](TabId) {});
}

TEST(TabSet, AccessLevelAddsOrRemovesTheNineOnlyFromTheirCounts) {
    TabSet set;
    EXPECT_EQ(numbers(set), (std::vector<int>{1}));
    verify(set, false);  // one tab: nothing to take away
    EXPECT_EQ(numbers(set), (std::vector<int>{1}));
    verify(set, true);
    EXPECT_EQ(numbers(set), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    set.remove(TabId::Printer);
    set.remove(TabId::Remote);
    verify(set, true);  // eight tabs: nothing added
    EXPECT_EQ(numbers(set), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    verify(set, false);
    EXPECT_EQ(numbers(set), (std::vector<int>{1}));
}

TEST(TabSet, PutBackTabGoesToItsNumbersPlaceOrTheEnd) {
    struct Case {
        std::vector<TabId> removed;
        std::vector<TabId> putBack;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // Printer tab away, remote stays: the printer tab returns before it.
        {{TabId::Printer}, {TabId::Printer}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Both away: the printer tab goes to index 8 (the end), then remote to 9.
        {{TabId::Printer, TabId::Remote}, {TabId::Printer, TabId::Remote}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Remote first with the printer tab away: index 9 is past the end, so it is appended.
        {{TabId::Printer, TabId::Remote}, {TabId::Remote, TabId::Printer}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{TabId::Printer, TabId::Remote, TabId::Wireless}, {TabId::Remote}, {1, 2, 3, 4, 5, 6, 7, 10}},
    };
    for (const Case& c : cases) {
        TabSet set;
        verify(set, true);
        for (TabId id : c.removed) set.remove(id);
        for (TabId id : c.putBack) set.insert(id);
        EXPECT_EQ(numbers(set), c.expected);
    }
    TabSet set;
    verify(set, true);
    EXPECT_EQ(set.insert(TabId::Printer), -1);  // already shown
}

TEST(TabSet, IdentifierTextNamesATabOnlyFromOneToTen) {
    using lumetor::settings::tabFromIdentifier;
    EXPECT_EQ(tabFromIdentifier("1"), TabId::PaperInput);
    EXPECT_EQ(tabFromIdentifier("10"), TabId::Remote);
    for (const char* bad : {"0", "11", "255", "", "1x", "-1", " 1"}) {
        EXPECT_FALSE(tabFromIdentifier(bad).has_value()) << bad;
    }
}

}  // namespace
