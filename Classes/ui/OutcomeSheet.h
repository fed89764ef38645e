#pragma once
// A sheet that only its outcome ends (a progress or waiting sheet, ended by
// the work it waits for): Escape and its close box do not end it. Where the
// sheet has a Cancel button, they do exactly what that button does instead.
// Sheet::end ends it as any other sheet.

#include <QDialog>

#include <functional>
#include <utility>

namespace lumetor::ui {

class OutcomeSheet final : public QDialog {
public:
    explicit OutcomeSheet(QWidget* parent = nullptr) : QDialog(parent) {}

    // What Escape and the close box do: the Cancel button's action; none by default.
    void setCancelAction(std::function<void()> cancel) { cancel_ = std::move(cancel); }

    void reject() override {
        if (cancel_) cancel_();
    }

private:
    std::function<void()> cancel_;
};

}  // namespace lumetor::ui
