/*
 * Keeps a pop-up's titles and tags in a plain list with the index of the selected one, so that
 * code written for PopUpControl runs without a display. The code under test fills the list and
 * selects by tag, and the test reads the members or picks an item itself.
 */
#pragma once
// A pop-up of the settings tabs without widgets: its items, its selection,
// its enabling, and the user's choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PopUpControl.h"

namespace lumetor::testing {

class FakePopUp final : public settings::PopUpControl {
public:
    void removeAllItems() override {
        // The index must go with the items, or selectedTag would read past the end of the emptied
        // list.
        items.clear();
        selected = -1;
    }
    void addItem(const std::string& titleKey, std::int64_t tag) override { items.push_back({titleKey, tag}); }
    bool selectItemWithTag(std::int64_t tag) override {
        const auto found =
            std::find_if(items.begin(), items.end(), [tag](const auto& item) { return item.second == tag; });
        // A tag that is not in the list drops the current selection and does not keep it.
        selected = found == items.end() ? -1 : static_cast<int>(found - items.begin());
        return selected >= 0;
    }
    std::optional<std::int64_t> selectedTag() const override {
        if (selected < 0) return std::nullopt;
        return items[static_cast<std::size_t>(selected)].second;
    }
    void setEnabled(bool value) override { enabled = value; }

    // The user's choice.
    void choose(std::int64_t tag) { ASSERT_TRUE(selectItemWithTag(tag)) << tag; }
    std::vector<std::int64_t> tags() const {
        std::vector<std::int64_t> out;
        for (const auto& item : items) out.push_back(item.second);
        return out;
    }
    bool has(std::int64_t tag) const {
        const auto all = tags();
        return std::find(all.begin(), all.end(), tag) != all.end();
    }

    std::vector<std::pair<std::string, std::int64_t>> items;
    int selected = -1;
    bool enabled = true;
};

}  // namespace lumetor::testing
