/*
 * Moves two e-mail alert destinations between the printer record and the tab's controls, running
 * the same code for both. AlertFields binds one destination's place in a record and AlertControls
 * its controls, so filling and collecting mirror each other. The event byte is read and written
 * bit by bit through one table of boxes. Input kinds are set in prepare, and check looks only at
 * the two addresses as they stand in the fields.
 */
#include "Network3Tab.h"

#include "InputFormatter.h"
#include "KMZString.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;
using record::JoinedText;
using record::recordText;

// The event byte's bits the boxes show.
constexpr unsigned kNoPaperBit = 1, kLowTonerBit = 2, kNoTonerBit = 3, kDoorOpenBit = 4, kJammedBit = 5,
                   kServiceRequestedBit = 7;

// References into one record: a write through them changes that record, which must outlive them.
// The address is only named here, because its text goes through splitText and storeSplitText
// rather than one array.
struct AlertFields {
    std::uint8_t& events;
    std::uint8_t (&displayName)[32];
    JoinedText email;
};

AlertFields alert1Fields(Record& record) {
    return {record.prnNet8.flags5, record.prnNet8.DisplayName1, JoinedText::AlertEmail1};
}
AlertFields alert2Fields(Record& record) {
    return {record.prnNet9.flags5, record.prnNet9.DisplayName2, JoinedText::AlertEmail2};
}

struct EventBox {
    CheckBoxControl& box;
    unsigned bit;
};

// In the order the boxes are filled.
std::array<EventBox, 6> eventBoxes(const AlertControls& alert) {
    return {{{alert.paperJam, kJammedBit},
             {alert.cartridgeEmpty, kNoTonerBit},
             {alert.serviceRequired, kServiceRequestedBit},
             {alert.cartridgeNearEmpty, kLowTonerBit},
             {alert.noPaper, kNoPaperBit},
             {alert.coverOpen, kDoorOpenBit}}};
}

void fillAlert(const AlertControls& alert, const AlertFields& fields, const Record& record) {
    alert.displayName.setText(recordText(fields.displayName));
    alert.email.setText(splitText(record, fields.email));
    for (const EventBox& event : eventBoxes(alert)) event.box.setChecked(((fields.events >> event.bit) & 1U) != 0);
}

void collectAlert(const AlertControls& alert, const AlertFields& fields, Record& record) {
    collectText(alert.displayName.text(), fields.displayName);
    storeSplitText(alert.email, record, fields.email);
    for (const EventBox& event : eventBoxes(alert)) {
        // Each box changes its own bit and leaves the rest. With events 0x41 and the paper jam box
        // newly checked, mask 0x20 gives 0x61; unchecking it gives 0x41 again.
        const auto mask = static_cast<std::uint8_t>(1U << event.bit);
        fields.events = static_cast<std::uint8_t>(event.box.isChecked() ? fields.events | mask : fields.events & ~mask);
    }
}

bool passes(const TextFieldControl& email) {
    const std::string text = email.text();
    return text.empty() || strings::isValidEmail(text);
}

}  // namespace

Network3Tab::Network3Tab(Network3Controls controls) : controls_(controls) {}

void Network3Tab::prepare() {
    for (const AlertControls* alert : {&controls_.alert1, &controls_.alert2}) {
        alert->displayName.setInputKind(InputFormatter::kBytes32);
        alert->email.setInputKind(InputFormatter::kBytes64);
    }
}

void Network3Tab::fill(const Record& printer) {
    // AlertFields holds references that can be written through, so the fill binds them to a local
    // copy and the const record stays as it is.
    Record record = printer;
    fillAlert(controls_.alert1, alert1Fields(record), printer);
    fillAlert(controls_.alert2, alert2Fields(record), printer);
}

void Network3Tab::collect(Record& copy) {
    collectAlert(controls_.alert1, alert1Fields(copy), copy);
    collectAlert(controls_.alert2, alert2Fields(copy), copy);
}

CheckResult Network3Tab::check() {
    CheckResult result = CheckResult::Send;
    for (const AlertControls* alert : {&controls_.alert1, &controls_.alert2}) {
        if (!passes(alert->email)) {
            alert->email.focus();
            result = CheckResult::FormatError;
        }
    }
    return result;
}

}  // namespace lumetor::settings
