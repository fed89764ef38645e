#pragma once
// A tab's fields, each named once: a row ties one control to one record field
// by a kind (a pop-up's choice, a text, a text kept in pieces, a number, a
// bit), and the tab's fill and collect both run over its rows, so that what a
// control shows and what it writes back cannot drift apart. A row writes only
// when its control shows something other than what the record gave it, so a
// tab filled and collected without an edit leaves the record byte for byte as
// it was (and the frame's "edited" is that comparison).
//
// A row's field is given as a generic lambda, `[](auto& r) -> auto& { return
// r.prnNet7.Orientation; }`, so the same lambda reads the printer's record and
// writes the copy.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DecimalText.h"
#include "FieldCollect.h"
#include "JoinedText.h"
#include "NetworkControls.h"
#include "PopUpControl.h"
#include "RecordText.h"
#include "SettingsTab.h"
#include "StepperModels.h"
#include "TabControls.h"
#include "TabFields.h"

namespace lumetor::settings {

struct FieldRow {
    std::function<void(const Record&)> fill;
    // Empty for a value that is only shown.
    std::function<void(Record&)> collect;
};

class FieldTable {
public:
    FieldTable() = default;
    FieldTable(std::initializer_list<FieldRow> rows) : rows_(rows) {}
    void add(FieldRow row) { rows_.push_back(std::move(row)); }

    // In the rows' order.
    void fill(const Record& printer) const {
        for (const FieldRow& row : rows_) row.fill(printer);
    }
    void collect(Record& copy) const {
        for (const FieldRow& row : rows_) {
            if (row.collect) row.collect(copy);
        }
    }

private:
    std::vector<FieldRow> rows_;
};

// Told after a pop-up was filled, with whether the record's code had an item.
using AfterChoice = std::function<void(bool selected)>;

// A pop-up whose item tags are the field's codes.
template <typename Field>
FieldRow choiceRow(PopUpControl& popUp, Field field, AfterChoice after = {}) {
    return {[&popUp, field, after](const Record& r) {
                const bool selected = popUp.selectItemWithTag(static_cast<std::int64_t>(field(r)));
                if (after) after(selected);
            },
            [&popUp, field](Record& r) { collectChoice(popUp, field(r)); }};
}

// A text in a fixed-width field, up to its first zero byte.
template <typename Field>
FieldRow textRow(TextControl& control, Field field) {
    return {[&control, field](const Record& r) { control.setText(record::recordText(field(r))); },
            [&control, field](Record& r) { collectText(control.text(), field(r)); }};
}

// A text only shown.
template <typename Field>
FieldRow shownTextRow(TextControl& control, Field field) {
    return {[&control, field](const Record& r) { control.setText(record::recordText(field(r))); }, {}};
}

// A text kept in pieces, shown and compared as its setting record sends it.
inline FieldRow splitTextRow(TextControl& control, record::JoinedText which) {
    const record::JoinRead read = record::sentJoinRead(which);
    return {[&control, which, read](const Record& r) { control.setText(record::joinedText(r, which, read)); },
            [&control, which, read](Record& r) {
                const std::string value = control.text();
                if (value != record::joinedText(r, which, read)) record::setJoinedText(r, which, value);
            }};
}

inline FieldRow shownSplitTextRow(TextControl& control, record::JoinedText which, record::JoinRead read) {
    return {[&control, which, read](const Record& r) { control.setText(record::joinedText(r, which, read)); }, {}};
}

// Whether a one-byte number holds a signed value (two's complement).
enum class Sign { Unsigned, Signed };

// A whole number in a stepper field; a value the field had to bring into its
// range stays as the printer has it until the user changes it.
template <typename Field>
FieldRow stepperRow(StepperFieldModel& stepper, Field field, Sign sign = Sign::Unsigned) {
    const auto shown = [sign](auto value) -> std::int64_t {
        if constexpr (sizeof(value) == 1) {
            if (sign == Sign::Signed) return signedByte(value);
        }
        return static_cast<std::int64_t>(value);
    };
    return {[&stepper, field, shown](const Record& r) { stepper.setIntegerValue(shown(field(r))); },
            [&stepper, field, shown](Record& r) { storeStepper(stepper, field(r), shown(field(r))); }};
}

// A number the record keeps in units of 1/`unitsPerShown` of what the field
// shows (quarter points, hundredths), turned back by rounding to the nearest unit.
template <typename Field>
FieldRow scaledRow(StepperFieldModel& stepper, Field field, double unitsPerShown) {
    return {[&stepper, field, unitsPerShown](const Record& r) { stepper.setDoubleValue(field(r) / unitsPerShown); },
            [&stepper, field, unitsPerShown](Record& r) {
                auto& value = field(r);
                const auto toUnits = [unitsPerShown](double shown) { return std::llround(shown * unitsPerShown); };
                const std::int64_t edited = toUnits(stepper.doubleValue());
                const std::int64_t filled =
                    toUnits(std::clamp(value / unitsPerShown, stepper.minValue(), stepper.maxValue()));
                if (edited != filled) value = static_cast<std::remove_reference_t<decltype(value)>>(edited);
            }};
}

// A number shown as decimal text; what the text starts with is written back.
template <typename Field>
FieldRow numberTextRow(TextControl& control, Field field) {
    return {[&control, field](const Record& r) { control.setText(std::to_string(field(r))); },
            [&control, field](Record& r) {
                auto& value = field(r);
                using Value = std::remove_reference_t<decltype(value)>;
                const auto typed = static_cast<Value>(leadingInteger(control.text()));
                if (typed != value) value = typed;
            }};
}

// One bit of a flags byte.
template <typename Field>
FieldRow bitRow(CheckBoxControl& box, Field field, unsigned bit) {
    return {[&box, field, bit](const Record& r) { box.setChecked(((field(r) >> bit) & 1U) != 0); },
            [&box, field, bit](Record& r) {
                auto& flags = field(r);
                const auto mask = static_cast<std::uint8_t>(1U << bit);
                flags = static_cast<std::uint8_t>(box.isChecked() ? flags | mask : flags & ~mask);
            }};
}

// A byte that is on when not zero; written as 1 or 0 only when the box differs.
template <typename Field>
FieldRow switchRow(CheckBoxControl& box, Field field) {
    return {[&box, field](const Record& r) { box.setChecked(field(r) != 0); },
            [&box, field](Record& r) {
                auto& value = field(r);
                const bool on = box.isChecked();
                if (on != (value != 0)) value = static_cast<std::remove_reference_t<decltype(value)>>(on ? 1 : 0);
            }};
}

// `row` written back only while `condition` holds; always filled.
inline FieldRow onlyWhen(std::function<bool()> condition, FieldRow row) {
    return {std::move(row.fill), [condition = std::move(condition), collect = std::move(row.collect)](Record& r) {
                if (condition()) collect(r);
            }};
}

}  // namespace lumetor::settings
