#pragma once
// A row of radio buttons as the tab classes drive it: rows are tagged by
// their numbers; selecting from code never counts as the user's choice.

namespace lumetor::settings {

class RowsControl {
public:
    virtual ~RowsControl() = default;
    // -1 when none is selected.
    virtual int selectedRow() const = 0;
    // Selects the row with the tag; false when none has it.
    virtual bool selectRowWithTag(int tag) = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace lumetor::settings
