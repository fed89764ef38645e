#pragma once
// The tab classes' text, row and plain controls over Qt widgets. Setting a
// text from code emits no edit; only the user's typing does.

#include <QButtonGroup>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <vector>

#include "ComboPopUp.h"
#include "TextControl.h"

namespace lumetor::settings {

class LineEditText final : public TextControl {
public:
    explicit LineEditText(QLineEdit& edit) : edit_(edit) {}
    std::string text() const override { return edit_.text().toStdString(); }
    void setText(const std::string& text) override { edit_.setText(QString::fromStdString(text)); }
    void setEnabled(bool enabled) override { edit_.setEnabled(enabled); }
    void setInputKind(int kind) override;
    void focus() override { edit_.setFocus(); }

private:
    QLineEdit& edit_;
};

// Radio buttons in a group whose ids are their row numbers.
class ButtonRows final : public RowsControl {
public:
    explicit ButtonRows(QButtonGroup& group) : group_(group) {}
    int selectedRow() const override { return group_.checkedId(); }
    bool selectRowWithTag(int tag) override;
    void setEnabled(bool enabled) override;

private:
    QButtonGroup& group_;
};

class WidgetControl final : public PlainControl {
public:
    explicit WidgetControl(QWidget& widget) : widget_(widget) {}
    void setEnabled(bool enabled) override { widget_.setEnabled(enabled); }
    void setHidden(bool hidden) override { widget_.setHidden(hidden); }

private:
    QWidget& widget_;
};

// Owns the adapters a page hands its tab: one per widget, alive as long as the page.
class ControlAdapters {
public:
    PopUpControl& popUp(QComboBox* box) { return keep<ComboPopUp>(*box); }
    TextControl& text(QLineEdit* edit) { return keep<LineEditText>(*edit); }
    PlainControl& plain(QWidget* widget) { return keep<WidgetControl>(*widget); }
    RowsControl& rows(QButtonGroup* group) { return keep<ButtonRows>(*group); }

private:
    template <typename Adapter, typename Widget>
    Adapter& keep(Widget& widget) {
        auto adapter = std::make_shared<Adapter>(widget);
        held_.push_back(adapter);
        return *adapter;
    }

    std::vector<std::shared_ptr<void>> held_;
};

}  // namespace lumetor::settings
