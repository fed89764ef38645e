/*
 * Puts a line edit and two arrow buttons in front of a plain stepper model. User events go into
 * the model, and edited reports them; the model's refresh callback brings its text and enabling
 * back into the widgets. A derived class owns the model and has to call bind before showModel,
 * which reads the bound model.
 */
#include "StepperWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetor::settings {

namespace {

// How fast a held stepper button repeats.
constexpr int kStepRepeatDelayMs = 400;
constexpr int kStepRepeatIntervalMs = 80;
constexpr int kFieldWidth = 72;

QToolButton* stepButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // While a button is held down, Qt emits clicked again at each interval, so each repeat is a
    // full step with its own edited signal.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kStepRepeatDelayMs);
    button->setAutoRepeatInterval(kStepRepeatIntervalMs);
    // A click leaves the keyboard focus where it is, so stepping does not by itself end editing in
    // the line edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(button->sizeHint().height() / 2 + 2);
    return button;
}

}  // namespace

StepperWidgetBase::StepperWidgetBase(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    editField_ = new QLineEdit(this);
    editField_->setObjectName(QStringLiteral("editField"));
    editField_->setFixedWidth(kFieldWidth);
    layout->addWidget(editField_);
    auto* stepper = new QVBoxLayout;
    stepper->setSpacing(0);
    up_ = stepButton(Qt::UpArrow, this);
    down_ = stepButton(Qt::DownArrow, this);
    stepper->addWidget(up_);
    stepper->addWidget(down_);
    layout->addLayout(stepper);
    // The field and its stepper stay together at the start of a wide cell.
    layout->addStretch(1);
}

void StepperWidgetBase::bind(StepperFieldBase& model) {
    base_ = &model;
    connect(editField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::string shown = base_->textDidChange(text.toStdString());
        // setText moves the cursor to the end, so text the model left alone is not written back;
        // otherwise typing in the middle of a number would lose its place.
        if (QString::fromStdString(shown) != text) {
            editField_->setText(QString::fromStdString(shown));
        }
        emit edited();
    });
    connect(editField_, &QLineEdit::editingFinished, this, [this] {
        base_->textDidEndEditing();
        emit edited();
    });
    connect(up_, &QToolButton::clicked, this, [this] { base_->stepperClicked(true); });
    connect(down_, &QToolButton::clicked, this, [this] { base_->stepperClicked(false); });
    base_->setRefresh([this] { showModel(); });
    base_->setAnnouncer([this] { emit edited(); });
}

void StepperWidgetBase::setAccessibleNames(const QString& name) {
    setAccessibleName(name);
    editField_->setAccessibleName(name);
    up_->setAccessibleName(name);
    up_->setAccessibleDescription(tr("Increase"));
    down_->setAccessibleName(name);
    down_->setAccessibleDescription(tr("Decrease"));
}

void StepperWidgetBase::showModel() {
    const QString text = QString::fromStdString(base_->text());
    if (editField_->text() != text) {
        editField_->setText(text);
    }
    setEnabled(base_->isEnabled());
    showExtra();
}

StepperField::StepperField(QWidget* parent) : StepperWidgetBase(parent) {
    bind(model_);
    showModel();
}

StepperTextWithUnit::StepperTextWithUnit(QWidget* parent) : StepperWidgetBase(parent) {
    bind(model_);
    labelText_L_ = new QLabel(this);
    labelText_L_->setObjectName(QStringLiteral("labelText_L"));
    // The base constructor installed a QHBoxLayout, which makes the cast valid. It holds the
    // field, the stepper column and the stretch, so count is 3 and the label goes in at index 2.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->count() - 1, labelText_L_);  // before the closing stretch
    showModel();
}

void StepperTextWithUnit::showExtra() {
    // bind installs the refresh callback before the label exists, so the pointer can still be
    // null.
    if (labelText_L_ != nullptr) {
        labelText_L_->setText(QString::fromStdString(model_.rangeLabel()));
    }
}

}  // namespace lumetor::settings
