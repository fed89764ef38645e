#pragma once
// The network tabs' control interfaces over Qt widgets.

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include "NetworkControls.h"

namespace lumetor::settings {

class LineEditField final : public TextFieldControl {
public:
    explicit LineEditField(QLineEdit& field) : field_(field) {}
    std::string text() const override { return field_.text().toStdString(); }
    // QLineEdit::setText emits no textEdited: a fill is no edit.
    void setText(const std::string& text) override { field_.setText(QString::fromStdString(text)); }
    void setEnabled(bool enabled) override { field_.setEnabled(enabled); }
    void setVisible(bool visible) override { field_.setVisible(visible); }
    void setInputKind(int kind) override;
    void focus() override { field_.setFocus(Qt::OtherFocusReason); }

private:
    QLineEdit& field_;
};

class CheckBoxField final : public CheckBoxControl {
public:
    explicit CheckBoxField(QCheckBox& box) : box_(box) {}
    bool isChecked() const override { return box_.isChecked(); }
    // Only the user's click (QCheckBox::clicked) counts as an edit.
    void setChecked(bool checked) override { box_.setChecked(checked); }

private:
    QCheckBox& box_;
};

class WidgetShown final : public ShownControl {
public:
    explicit WidgetShown(QWidget& widget) : widget_(widget) {}
    void setShown(bool shown) override { widget_.setVisible(shown); }

private:
    QWidget& widget_;
};

// Two columns, "Item" and "Data"; keys are shown localized.
class InformationTable final : public InformationTableControl {
public:
    explicit InformationTable(QTableWidget& table);
    void setRows(const std::vector<InformationRow>& rows) override;

private:
    QTableWidget& table_;
};

}  // namespace lumetor::settings

#include <QComboBox>

#include <memory>
#include <vector>

#include "ComboPopUp.h"
#include "QtControls.h"

namespace lumetor::settings {

// Owns the adapters a page makes over its widgets, for the page's life.
class ControlStore {
public:
    template <typename Adapter, typename Widget>
    Adapter& make(Widget* widget) {
        auto adapter = std::make_shared<Adapter>(*widget);
        Adapter& made = *adapter;
        owned_.push_back(std::move(adapter));
        return made;
    }
    ComboPopUp& popUp(QComboBox* box) { return make<ComboPopUp>(box); }
    LineEditField& text(QLineEdit* field) { return make<LineEditField>(field); }
    // A widget enabled and shown on its own.
    WidgetGroup& widget(QWidget* widget) {
        auto group = std::make_shared<WidgetGroup>(std::initializer_list<QWidget*>{widget});
        WidgetGroup& made = *group;
        owned_.push_back(std::move(group));
        return made;
    }

private:
    std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace lumetor::settings
