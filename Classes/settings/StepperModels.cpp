/*
 * Holds the number and the text behind stepper fields and keeps the two in step. StepperValue
 * clamps each number to its range; the field models parse text into it and format it back, then
 * call refreshed(). Clicks, and the end of an edit in the unit field, go through
 * setEditFieldValue, which also runs announce_; the plain setters do not.
 */
#include "StepperModels.h"

#include <algorithm>
#include <limits>

#include "DecimalText.h"

namespace lumetor::settings {

namespace {

// The decimals and the inch step belong together: a step finer than 0.01 would not show in a text
// of two decimals.
constexpr int kInchDecimals = 2;
constexpr double kMillimetreStep = 1;
constexpr double kInchStep = 0.01;

// Limits instead of wrapping: 3000000000 becomes 2147483647.
int saturatedInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- StepperValue ----

void StepperValue::setValue(double value) { value_ = std::clamp(value, min_, std::max(min_, max_)); }

// A new bound moves the value at once, so order counts. With 10 to 20 and a value of 15,
// setMinValue(30) gives 30 although the maximum is still 20, because setValue never uses an upper
// limit below the minimum; setMaxValue(50) then keeps 30.
void StepperValue::setMinValue(double value) {
    min_ = value;
    setValue(value_);
}

void StepperValue::setMaxValue(double value) {
    max_ = value;
    setValue(value_);
}

void StepperValue::step(bool up) { setValue(up ? value_ + increment_ : value_ - increment_); }

// ---- StepperFieldBase ----

void StepperFieldBase::setIntValue(int value) {
    stepper_.setValue(value);
    text_ = std::to_string(saturatedInt(static_cast<std::int64_t>(stepper_.value())));
    refreshed();
}

// Reading also normalizes: with a maximum of 200, a typed "250" returns 200 and the text becomes
// "200".
int StepperFieldBase::intValue() {
    stepper_.setValue(static_cast<double>(saturatedInt(leadingInteger(text_))));
    const int value = saturatedInt(static_cast<std::int64_t>(stepper_.value()));
    text_ = std::to_string(value);
    refreshed();
    return value;
}

void StepperFieldBase::setDoubleValue(double value) {
    stepper_.setValue(value);
    showStepperValue();
    refreshed();
}

double StepperFieldBase::doubleValue() {
    setDoubleValue(leadingDouble(text_));
    return stepper_.value();
}

// Steps from the stepper's number, not from the text, so textDidChange has to keep that number
// current.
void StepperFieldBase::stepperClicked(bool up) {
    stepper_.step(up);
    setEditFieldValue();
}

void StepperFieldBase::setEditFieldValue() {
    showStepperValue();
    refreshed();
    // announce_ is optional and runs last, when text and value already agree.
    if (announce_) {
        announce_();
    }
}

// ---- StepperFieldModel ----

void StepperFieldModel::setIntegerValue(std::int64_t value) {
    // The number passes through a double, which is exact for integers up to 2^53.
    stepper_.setValue(static_cast<double>(value));
    text_ = std::to_string(static_cast<std::int64_t>(stepper_.value()));
    refreshed();
}

std::int64_t StepperFieldModel::integerValue() {
    stepper_.setValue(static_cast<double>(leadingInteger(text_)));
    const auto value = static_cast<std::int64_t>(stepper_.value());
    text_ = std::to_string(value);
    refreshed();
    return value;
}

// The typed text stays as it is while the number is clamped: with a minimum of 10, the "5" of a
// coming "50" remains visible while the stepper holds 10.
std::string StepperFieldModel::textDidChange(const std::string& text) {
    text_ = text;
    // A lone minus sign may start a negative number.
    if (!(text == "-" && stepper_.minValue() < 0)) {
        stepper_.setValue(leadingDouble(text));
    }
    return text_;
}

void StepperFieldModel::textDidEndEditing() {
    double value = leadingDouble(text_);
    if (fractionDigit_ > 0) {
        // Cut before formatting, so surplus digits are dropped: with one decimal, 2.57 becomes
        // 2.5.
        value = cutToDecimals(value, fractionDigit_);
    }
    setDoubleValue(value);
}

void StepperFieldModel::showStepperValue() { text_ = fixedText(stepper_.value(), std::max(0, fractionDigit_)); }

// ---- StepperTextWithUnitModel ----

void StepperTextWithUnitModel::setDisplayUnit(int unit) {
    displayUnit_ = unit;
    // Only the step and the format change; value and bounds are not converted. A 210 in
    // millimetres shows as "210.00" in inches until the caller sets new numbers.
    stepper_.setIncrement(inMillimetres() ? kMillimetreStep : kInchStep);
    // A change of unit by code is no edit: the window's own action says so when the user chose it.
    showStepperValue();
    setLabel_L();
    refreshed();
}

void StepperTextWithUnitModel::setMinValue(double value) {
    stepper_.setMinValue(value);
    setLabel_L();
    refreshed();
}

void StepperTextWithUnitModel::setMaxValue(double value) {
    stepper_.setMaxValue(value);
    setLabel_L();
    refreshed();
}

std::string StepperTextWithUnitModel::textDidChange(const std::string& text) {
    text_ = text;
    const double value = leadingDouble(text);
    if (inMillimetres()) {
        text_ = fixedText(value, 0);  // a typed decimal point goes at once
    } else if (hasMoreDecimals(value, kInchDecimals)) {
        text_ = fixedText(cutToDecimals(value, kInchDecimals), kInchDecimals);  // a third decimal is cut off
    }
    // Parsed from the corrected text, so a typed 8.275 inches is stored as 8.27. Clamping affects
    // the number only, not the text being typed.
    stepper_.setValue(leadingDouble(text_));
    return text_;
}

// Shows the number stored while typing: with a maximum of 300, a typed "400" turns into "300"
// here.
void StepperTextWithUnitModel::textDidEndEditing() { setEditFieldValue(); }

std::string StepperTextWithUnitModel::unitText(double value) const {
    return fixedText(value, inMillimetres() ? 0 : kInchDecimals);
}

void StepperTextWithUnitModel::showStepperValue() { text_ = unitText(stepper_.value()); }

void StepperTextWithUnitModel::setLabel_L() {
    // Bounds of 3.5 and 8.5 read "3.50-8.50" in inches.
    rangeLabel_ = unitText(stepper_.minValue()) + "-" + unitText(stepper_.maxValue());
}

}  // namespace lumetor::settings
