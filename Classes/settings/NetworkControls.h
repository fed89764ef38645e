#pragma once
// The small control interfaces the network tabs drive besides pop-ups and
// stepper fields: a text field with its input kind, a check box, a box that
// is shown or hidden, and a read-only table of label and value rows.

#include <string>
#include <vector>

#include "TabControls.h"

namespace lumetor::settings {

// A text field that also takes an input kind and the focus.
class TextFieldControl : public TextControl {
public:
    // What the user may type (an InputFormatter kind).
    virtual void setInputKind(int kind) = 0;
    // Makes the field the settings window's focus, for a failed check.
    virtual void focus() = 0;
};

class CheckBoxControl {
public:
    virtual ~CheckBoxControl() = default;
    virtual bool isChecked() const = 0;
    // From code: never counts as an edit.
    virtual void setChecked(bool checked) = 0;
};

class ShownControl {
public:
    virtual ~ShownControl() = default;
    virtual void setShown(bool shown) = 0;
};

// One row of an information table: a label key and a value, itself a key
// where `dataIsKey` says so.
struct InformationRow {
    std::string itemKey;
    std::string data;
    bool dataIsKey = false;
};

class InformationTableControl {
public:
    virtual ~InformationTableControl() = default;
    // Replaces every row; the rows cannot be selected.
    virtual void setRows(const std::vector<InformationRow>& rows) = 0;
};

}  // namespace lumetor::settings
