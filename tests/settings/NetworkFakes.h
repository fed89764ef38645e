/*
 * Keeps the state of each fake control in public fields, which the overrides write for the tab and
 * a test reads or overwrites directly. No fake calls back, so a test that changes a pop-up's
 * selection has to call the tab's own switch handler before the tab reacts. State lasts as long as
 * the object, so a count such as focused has to be set back to 0 before it is checked again.
 */
#pragma once
// Headless controls for the network tabs' tests: each records what the tab
// did to it and lets a test play the user.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NetworkControls.h"
#include "PopUpControl.h"

namespace lumetor::testing {

class NetPopUp final : public settings::PopUpControl {
public:
    void removeAllItems() override {
        items.clear();
        selected.reset();
    }
    void addItem(const std::string& titleKey, std::int64_t tag) override { items.emplace_back(titleKey, tag); }
    // A tag with no item clears the selection and returns false: with items 0 and 1, asking for 3
    // leaves selected empty, not at its old value.
    bool selectItemWithTag(std::int64_t tag) override {
        const auto found =
            std::find_if(items.begin(), items.end(), [tag](const auto& item) { return item.second == tag; });
        selected = found == items.end() ? std::nullopt : std::optional<std::int64_t>(tag);
        return selected.has_value();
    }
    std::optional<std::int64_t> selectedTag() const override { return selected; }
    void setEnabled(bool value) override { enabled = value; }

    std::vector<std::pair<std::string, std::int64_t>> items;
    std::optional<std::int64_t> selected;
    bool enabled = true;
};

class NetText final : public settings::TextFieldControl {
public:
    std::string text() const override { return value; }
    void setText(const std::string& text) override { value = text; }
    void setEnabled(bool on) override { enabled = on; }
    void setVisible(bool on) override { visible = on; }
    void setInputKind(int value) override { kind = value; }
    void focus() override { ++focused; }

    std::string value;
    bool enabled = true;
    bool visible = true;
    // Starts at -1 because 0 is a kind the tabs do set; a 0 here therefore proves that
    // setInputKind was called.
    int kind = -1;
    int focused = 0;
};

class NetCheck final : public settings::CheckBoxControl {
public:
    bool isChecked() const override { return checked; }
    void setChecked(bool value) override { checked = value; }
    bool checked = false;
};

class NetShown final : public settings::ShownControl {
public:
    void setShown(bool value) override { shown = value; }
    bool shown = true;
};

class NetTable final : public settings::InformationTableControl {
public:
    void setRows(const std::vector<settings::InformationRow>& value) override { rows = value; }
    std::vector<settings::InformationRow> rows;
};

}  // namespace lumetor::testing
