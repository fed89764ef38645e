#pragma once
// The other controls of the settings tabs as the tab classes drive them:
// text fields (also read-only status texts), radio-button rows, switches,
// and plain controls (buttons, labels, boxes) that are only enabled or hidden.

#include <string>

namespace lumetor::settings {

class TextControl {
public:
    virtual ~TextControl() = default;
    virtual std::string text() const = 0;
    // Setting the text from code never counts as the user's edit.
    virtual void setText(const std::string& text) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The input kind (InputFormatter) that typing and pasting must pass.
    virtual void setInputKind(int kind) = 0;
    // Makes the field the window's first responder.
    virtual void focus() = 0;
};

class RowsControl {
public:
    virtual ~RowsControl() = default;
    // -1 when none is selected.
    virtual int selectedRow() const = 0;
    // Selects the row with the tag (rows are tagged by their number); false when none has it.
    virtual bool selectRowWithTag(int tag) = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// An on/off switch button.
class SwitchControl {
public:
    virtual ~SwitchControl() = default;
    virtual bool isOn() const = 0;
    // Setting the state from code never counts as the user's choice.
    virtual void setOn(bool on) = 0;
};

class PlainControl {
public:
    virtual ~PlainControl() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setHidden(bool hidden) = 0;
};

}  // namespace lumetor::settings
