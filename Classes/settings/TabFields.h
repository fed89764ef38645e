#pragma once
// Moving a tab's controls into the record so that an untouched control
// leaves the printer's bytes as they were: the frame compares the collected
// record with the printer's to decide whether Apply is on.

#include <cstdint>
#include <optional>
#include <string>

#include "PopUpControl.h"
#include "RecordText.h"

namespace lumetor::settings {

// A pop-up's choice into a record field, only when it differs from the
// field, so an untouched pop-up (or one whose code has no item) keeps it.
template <typename Field>
void collectChoice(const PopUpControl& popUp, Field& field) {
    const std::optional<std::int64_t> tag = popUp.selectedTag();
    if (tag && *tag != static_cast<std::int64_t>(field)) {
        field = static_cast<Field>(*tag);
    }
}

// A text into a fixed-width field (zeroed, then at most its width), only
// when it differs from what the field shows.
template <std::size_t N>
void collectText(const std::string& text, std::uint8_t (&field)[N]) {
    if (record::recordText(field) != text) {
        record::setRecordText(field, text);
    }
}

}  // namespace lumetor::settings
