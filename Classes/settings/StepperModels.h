#pragma once
// The numeric text-and-stepper fields of the settings tabs, without widgets:
// the number lives in the stepper part (kept within its range), the text
// field shows it in a fixed format, and the two are kept in step while the
// user types, ends editing or clicks the stepper. A click counts as an edit
// and is announced; setting a value from code is not.

#include <cstdint>
#include <functional>
#include <string>

namespace lumetor::settings {

// The stepper part: a value kept between its minimum and maximum.
class StepperValue {
public:
    double value() const { return value_; }
    void setValue(double value);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double increment() const { return increment_; }
    void setMinValue(double value);
    void setMaxValue(double value);
    void setIncrement(double value) { increment_ = value; }
    // One click: up or down by the increment, stopping at the bounds.
    void step(bool up);

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    double increment_ = 1;
};

// What both fields share: the text, the stepper, the announcement of an edit.
class StepperFieldBase {
public:
    // Told after a click on the stepper rewrote the text (the edit the
    // settings window takes to turn Apply on).
    using EditAnnouncer = std::function<void()>;

    virtual ~StepperFieldBase() = default;
    void setAnnouncer(EditAnnouncer announcer) { announce_ = std::move(announcer); }
    // Told after the text, range, unit or enabling changed, so that a widget shows it.
    void setRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    const std::string& text() const { return text_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        refreshed();
    }

    double minValue() const { return stepper_.minValue(); }
    double maxValue() const { return stepper_.maxValue(); }
    double increment() const { return stepper_.increment(); }
    double stepperValue() const { return stepper_.value(); }

    void setIntValue(int value);
    int intValue();
    // Setter: stepper := value, text := it in the field's format. Getter: the
    // text into the stepper (kept in range), the text rewritten, the value.
    void setDoubleValue(double value);
    double doubleValue();

    // The user's typing: the text as it now stands; answers the text the
    // field must show (rewritten where the rules say so).
    virtual std::string textDidChange(const std::string& text) = 0;
    virtual void textDidEndEditing() = 0;
    // A click on the stepper.
    void stepperClicked(bool up);

protected:
    // Text := the stepper's value in the field's format.
    virtual void showStepperValue() = 0;
    // The stepper's action: show its value and announce the edit.
    void setEditFieldValue();
    void refreshed() const {
        if (refresh_) refresh_();
    }

    StepperValue stepper_;
    std::string text_ = "0";

private:
    EditAnnouncer announce_;
    std::function<void()> refresh_;
    bool enabled_ = true;
};

// A field for whole and decimal numbers.
class StepperFieldModel final : public StepperFieldBase {
public:
    void setMinValue(double value) { stepper_.setMinValue(value); }
    void setMaxValue(double value) { stepper_.setMaxValue(value); }
    void setIncrement(double value) { stepper_.setIncrement(value); }
    // Takes effect at the next set, step or end of editing.
    void setFractionDigit(int digits) { fractionDigit_ = digits; }

    void setIntegerValue(std::int64_t value);
    std::int64_t integerValue();

    std::string textDidChange(const std::string& text) override;
    void textDidEndEditing() override;

private:
    void showStepperValue() override;
    int fractionDigit_ = 0;
};

// A size field shown in whole millimetres (unit 1) or inches with two
// decimals (any other unit), with a label giving its range.
class StepperTextWithUnitModel final : public StepperFieldBase {
public:
    static constexpr int kMillimetres = 1;
    static constexpr int kInches = 2;

    int displayUnit() const { return displayUnit_; }
    // Steps by 1 in millimetres, by 0.01 in inches; rewrites the text and the range label.
    void setDisplayUnit(int unit);
    void setMinValue(double value);
    void setMaxValue(double value);
    const std::string& rangeLabel() const { return rangeLabel_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string text) {
        label_ = std::move(text);
        refreshed();
    }

    std::string textDidChange(const std::string& text) override;
    void textDidEndEditing() override;

private:
    bool inMillimetres() const { return displayUnit_ == kMillimetres; }
    std::string unitText(double value) const;
    void showStepperValue() override;
    void setLabel_L();

    int displayUnit_ = 0;
    std::string rangeLabel_;
    std::string label_;
};

}  // namespace lumetor::settings
