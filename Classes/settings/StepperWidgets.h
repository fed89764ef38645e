#pragma once
// The stepper fields as widgets: a line edit and an up/down stepper (and, for
// sizes, the range label) bound to their plain models. Typing and end of
// editing go to the model; the model's text, range and enabling are shown.
// `edited` is emitted for each typed change, each end of editing and each
// click on the stepper, never for a value set from code.

#include <QWidget>

#include "StepperModels.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace lumetor::settings {

class StepperWidgetBase : public QWidget {
    Q_OBJECT
public:
    QLineEdit* editField() const { return editField_; }
    // The accessible name of the field and its stepper (its label's text).
    void setAccessibleNames(const QString& name);

signals:
    void edited();

protected:
    explicit StepperWidgetBase(QWidget* parent);
    // Binds the widgets to the derived class's model, once it exists.
    void bind(StepperFieldBase& model);
    void showModel();
    virtual void showExtra() {}

    QLineEdit* editField_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;

private:
    StepperFieldBase* base_ = nullptr;
};

class StepperField final : public StepperWidgetBase {
    Q_OBJECT
public:
    explicit StepperField(QWidget* parent = nullptr);
    StepperFieldModel& model() { return model_; }

private:
    StepperFieldModel model_;
};

class StepperTextWithUnit final : public StepperWidgetBase {
    Q_OBJECT
public:
    explicit StepperTextWithUnit(QWidget* parent = nullptr);
    StepperTextWithUnitModel& model() { return model_; }
    QLabel* rangeLabel() const { return labelText_L_; }

private:
    void showExtra() override;
    StepperTextWithUnitModel model_;
    QLabel* labelText_L_ = nullptr;
};

}  // namespace lumetor::settings
