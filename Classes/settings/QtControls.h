#pragma once
// The small control interfaces of the tabs over Qt widgets.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

#include "TabControls.h"

namespace lumetor::settings {

// One or more widgets enabled and shown together (a control and its label).
class WidgetGroup final : public WidgetControl {
public:
    WidgetGroup(std::initializer_list<QWidget*> widgets) : widgets_(widgets.begin(), widgets.end()) {}
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;

private:
    std::vector<QPointer<QWidget>> widgets_;
};

class LabelNote final : public NoteControl {
public:
    explicit LabelNote(QLabel& label) : label_(label) {}
    void showKey(const std::string& key) override;

private:
    QLabel& label_;
};

// A password-mode line edit whose text is read once and cleared.
class SecureEntry final : public SecretField {
public:
    explicit SecureEntry(QLineEdit& field);
    std::string text() const override { return field_.text().toStdString(); }
    void clear() override { field_.clear(); }

private:
    QLineEdit& field_;
};

}  // namespace lumetor::settings
