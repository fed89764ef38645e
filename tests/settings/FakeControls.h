/*
 * Stands in for the controls of the settings tabs by holding their state in public members. A tab
 * drives a fake through its settings interface, and the test then reads the members or changes
 * them as a user would. Nothing is drawn and no callback is made, so a change by the test is seen
 * when the tab next asks for the value.
 */
#pragma once
// Fakes of the settings tabs' controls for headless tests: each keeps what
// the tab set and lets the test act as the user.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PopUpControl.h"
#include "RowsControl.h"
#include "TabControls.h"

namespace lumetor::testing {

class FakePopUp final : public settings::PopUpControl {
public:
    void removeAllItems() override {
        items.clear();
        selected = -1;
    }
    void addItem(const std::string& titleKey, std::int64_t tag) override { items.push_back({titleKey, tag}); }
    // An unknown tag clears the earlier selection and gives false. Of items with equal tags the
    // first wins: with tags 1, 2, 2 a call for 2 selects index 1.
    bool selectItemWithTag(std::int64_t tag) override {
        const auto found =
            std::find_if(items.begin(), items.end(), [tag](const auto& item) { return item.second == tag; });
        selected = found == items.end() ? -1 : static_cast<int>(found - items.begin());
        return selected >= 0;
    }
    // Empty until an item is selected, since adding items selects none.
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

class FakeWidget : public settings::WidgetControl {
public:
    void setEnabled(bool value) override { enabled = value; }
    void setVisible(bool value) override { visible = value; }
    bool enabled = true;
    bool visible = true;
};

class FakeText final : public settings::TextControl {
public:
    std::string text() const override { return value; }
    void setText(const std::string& text) override { value = text; }
    void setEnabled(bool value) override { enabled = value; }
    void setVisible(bool value) override { visible = value; }
    std::string value;
    bool enabled = true;
    bool visible = true;
};

class FakeNote final : public settings::NoteControl {
public:
    void showKey(const std::string& shown) override { key = shown; }
    std::string key;
};

class FakeSecret final : public settings::SecretField {
public:
    std::string text() const override { return value; }
    void clear() override {
        value.clear();
        // Counted even when the field is already empty, so a test can tell that it was cleared.
        ++clears;
    }
    std::string value;
    int clears = 0;
};

// Radio rows tagged by their numbers.
class FakeRows final : public settings::RowsControl {
public:
    // Valid tags run from 0 to rows - 1. With the default of 2, tag 1 selects row 1, while tag 2
    // leaves the row at -1 and gives false.
    explicit FakeRows(int rows = 2) : rows_(rows) {}
    int selectedRow() const override { return row; }
    bool selectRowWithTag(int tag) override {
        row = tag >= 0 && tag < rows_ ? tag : -1;
        return row >= 0;
    }
    void setEnabled(bool value) override { enabled = value; }

    // Starts on the first row, unlike the pop-up, which starts with no selection.
    int row = 0;
    bool enabled = true;

private:
    int rows_;
};

}  // namespace lumetor::testing
