#include "Network3Tab.h"

#include <array>

#include "InputFormatter.h"
#include "KMZString.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;
using record::JoinedText;

// The event byte's bits the boxes show.
constexpr unsigned kNoPaperBit = 1, kLowTonerBit = 2, kNoTonerBit = 3, kDoorOpenBit = 4, kJammedBit = 5,
                   kServiceRequestedBit = 7;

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

template <typename DisplayName, typename Events>
void addAlert(FieldTable& fields, const AlertControls& alert, DisplayName displayName, JoinedText email,
              Events events) {
    fields.add(textRow(alert.displayName, displayName));
    fields.add(splitTextRow(alert.email, email));
    for (const EventBox& event : eventBoxes(alert)) fields.add(bitRow(event.box, events, event.bit));
}

bool passes(const TextFieldControl& email) {
    const std::string text = email.text();
    return text.empty() || strings::isValidEmail(text);
}

}  // namespace

Network3Tab::Network3Tab(Network3Controls controls) : controls_(controls) {
    addAlert(
        fields_, controls_.alert1, [](auto& r) -> auto& { return r.prnNet8.DisplayName1; }, JoinedText::AlertEmail1,
        [](auto& r) -> auto& { return r.prnNet8.flags5; });
    addAlert(
        fields_, controls_.alert2, [](auto& r) -> auto& { return r.prnNet9.DisplayName2; }, JoinedText::AlertEmail2,
        [](auto& r) -> auto& { return r.prnNet9.flags5; });
}

void Network3Tab::prepare() {
    for (const AlertControls* alert : {&controls_.alert1, &controls_.alert2}) {
        alert->displayName.setInputKind(InputFormatter::kBytes32);
        alert->email.setInputKind(InputFormatter::kBytes64);
    }
}

void Network3Tab::fill(const Record& printer) { fields_.fill(printer); }

void Network3Tab::collect(Record& copy) { fields_.collect(copy); }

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
