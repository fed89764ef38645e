#pragma once
// Small control interfaces the maintenance and system tabs drive besides the
// pop-ups and stepper fields: a plain control that can be enabled or hidden,
// a text field, and a secure field whose text is read once and then cleared.

#include <string>

namespace lumetor::settings {

class WidgetControl {
public:
    virtual ~WidgetControl() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setVisible(bool visible) = 0;
};

class TextControl : public WidgetControl {
public:
    virtual std::string text() const = 0;
    // From code: never counts as an edit.
    virtual void setText(const std::string& text) = 0;
};

// A label that shows the localized text of a key.
class NoteControl {
public:
    virtual ~NoteControl() = default;
    virtual void showKey(const std::string& key) = 0;
};

// An access-code entry: shown as dots, never logged.
class SecretField {
public:
    virtual ~SecretField() = default;
    virtual std::string text() const = 0;
    virtual void clear() = 0;
};

// Overwrites a secret's bytes before its storage goes.
void wipeSecret(std::string& text);

}  // namespace lumetor::settings
