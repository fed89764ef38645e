#pragma once
// Moving values between record fields and controls so that a tab filled and
// collected without an edit leaves the record byte for byte as it was: a
// control whose value is still the one the record gave it (kept within the
// control's range) writes nothing back.

#include <cstdint>
#include <type_traits>

#include "StepperModels.h"

namespace lumetor::settings {

// A one-byte field holding a signed value (two's complement).
inline int signedByte(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

// The field's whole number into `field` (its low bits) when it differs from
// `filled`, the value the fill gave it, as the field's range shows it.
template <typename Field>
void storeStepper(StepperFieldModel& stepper, Field& field, std::int64_t filled) {
    static_assert(std::is_unsigned_v<Field>);
    const std::int64_t value = stepper.integerValue();
    const auto shown = static_cast<std::int64_t>(
        filled < stepper.minValue() ? stepper.minValue() : (filled > stepper.maxValue() ? stepper.maxValue() : filled));
    if (value != shown) {
        field = static_cast<Field>(static_cast<std::uint64_t>(value));
    }
}

}  // namespace lumetor::settings
