#pragma once
// Text fields, radio rows and plain controls of the settings tabs without
// widgets: what they show, whether they are enabled, and the user's edits.

#include <string>

#include "TextControl.h"

namespace lumetor::testing {

class FakeText final : public settings::TextControl {
public:
    std::string text() const override { return value; }
    void setText(const std::string& text) override { value = text; }
    void setEnabled(bool enabled) override { this->enabled = enabled; }
    void setInputKind(int kind) override { inputKind = kind; }
    void focus() override { ++focused; }

    std::string value;
    bool enabled = true;
    int inputKind = -1;
    int focused = 0;
};

class FakeRows final : public settings::RowsControl {
public:
    explicit FakeRows(int rows = 2) : rows_(rows) {}
    int selectedRow() const override { return row; }
    bool selectRowWithTag(int tag) override {
        row = tag >= 0 && tag < rows_ ? tag : -1;
        return row >= 0;
    }
    void setEnabled(bool enabled) override { this->enabled = enabled; }

    int row = 0;
    bool enabled = true;

private:
    int rows_;
};

class FakeSwitch final : public settings::SwitchControl {
public:
    bool isOn() const override { return on; }
    void setOn(bool value) override { on = value; }

    bool on = false;
};

class FakePlain final : public settings::PlainControl {
public:
    void setEnabled(bool enabled) override { this->enabled = enabled; }
    void setHidden(bool hidden) override { this->hidden = hidden; }

    bool enabled = true;
    bool hidden = false;
};

}  // namespace lumetor::testing
