/*
 * Shows the printer's IPv6 settings in the tab's controls and writes the user's edits back into a
 * record. fill keeps a copy of the record it shows; check measures the typed texts against that
 * copy, while collect compares with the record it is handed. Two pop-ups steer both: the IPv6
 * switch decides whether the address fields count, the DNS method whether the DNS fields do.
 * Enabling runs in two steps, since enableDNSFields relies on the flag that enableForIPv6 has just
 * set.
 */
#include "IPv6Tab.h"

#include <charconv>

#include "InputFormatter.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;
using record::recordText;

constexpr std::int64_t kOn = 1, kManual = 0;
constexpr int kMaxPrefixLength = 128;

// Takes the whole text as a decimal number or gives nothing. from_chars stops at the first
// character it cannot use, so "64x" leaves end short of the text's end and is refused. It does
// accept a minus sign, hence the test for negative values. "128" gives 128, "129" and an empty
// text give nullopt.
std::optional<int> prefixValue(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxPrefixLength) {
        return std::nullopt;
    }
    return value;
}

// An address field passes when it is empty, still shows the printer's text, or converts.
template <std::size_t N>
bool addressPasses(const TextFieldControl& field, const std::uint8_t (&stored)[N]) {
    const std::string text = field.text();
    return text.empty() || text == recordText(stored) || isIPv6Address(text);
}

}  // namespace

// The controls struct holds references, so the controls themselves must outlive the tab.
IPv6Tab::IPv6Tab(IPv6Controls controls, ApplyOn applyOn) : controls_(controls), applyOn_(std::move(applyOn)) {}

void IPv6Tab::prepare() {
    fillAsEnableSwitch(controls_.dhcpSwitch);
    controls_.manualAddress.setInputKind(InputFormatter::kIPv6Groups);
    controls_.prefixLength.setInputKind(InputFormatter::kPrefixLength);
    controls_.gateway.setInputKind(InputFormatter::kIPv6Groups);
    fillAsEnableSwitch(controls_.ipv6Switch);
    fillAsDNSMethod(controls_.dnsSwitch);
    controls_.primaryDNS.setInputKind(InputFormatter::kIPv6Groups);
    controls_.secondDNS.setInputKind(InputFormatter::kIPv6Groups);
    controls_.domain.setInputKind(InputFormatter::kIPv6DomainName);
}

void IPv6Tab::fill(const Record& printer) {
    // check runs later without a record of its own and compares with this copy.
    printer_ = printer;
    const auto& net36 = printer.prnNet36;
    controls_.dhcpSwitch.selectItemWithTag(net36.IPV6DHCP);
    controls_.addressFromDHCP.setText(recordText(printer.prnNet27.AddressFromDHCP));
    controls_.statelessAddress.setText(recordText(printer.prnNet28.StatelessAutoAddress));
    controls_.localAddress.setText(recordText(printer.prnNet30.LinkLocalAddress));
    controls_.defaultRouter.setText(recordText(printer.prnNet29.IPV6DefaultRouter));
    controls_.manualAddress.setText(recordText(printer.prnNet31.ManualAddress));
    // Reads back the address field set just above, so the order matters. Without a manual address
    // the prefix stays blank instead of showing a number that belongs to nothing.
    controls_.prefixLength.setText(controls_.manualAddress.text().empty() ? std::string()
                                                                          : std::to_string(net36.PrefixLength));
    controls_.gateway.setText(recordText(printer.prnNet32.Gateway));
    controls_.ipv6Switch.selectItemWithTag(net36.IPV6);
    controls_.dnsSwitch.selectItemWithTag(net36.IPv6DNSMethod);
    // dnsManual reads the pop-up, not the record, so the DNS method has to be selected before this
    // point.
    if (dnsManual()) {
        controls_.primaryDNS.setText(recordText(printer.prnNet37.IPv6PrimaryDNSServerManual));
        controls_.secondDNS.setText(recordText(printer.prnNet38.IPv62ndDNSServerManual));
        controls_.domain.setText(recordText(printer.prnNet39.IPv6DomainNameManual));
    } else {
        controls_.primaryDNS.setText(recordText(printer.prnNet33.IPv6PrimaryDNSServer));
        controls_.secondDNS.setText(recordText(printer.prnNet34.IPv6SecondaryDNSServer));
        controls_.domain.setText(recordText(printer.prnNet35.IPv6DomainName));
    }
    // Comes last because it derives the enabled states from the IPv6 and DNS selections made
    // above.
    enableForIPv6();
}

bool IPv6Tab::ipv6On() const { return controls_.ipv6Switch.selectedTag() == kOn; }

// No selection (a code the pop-up has no item for) counts as automatic.
bool IPv6Tab::dnsManual() const { return controls_.dnsSwitch.selectedTag() == kManual; }

void IPv6Tab::enableForIPv6() {
    // No selection counts as off.
    const bool on = controls_.ipv6Switch.selectedTag().value_or(0) != 0;
    for (TextFieldControl* field :
         {&controls_.domain, &controls_.secondDNS, &controls_.primaryDNS, &controls_.defaultRouter, &controls_.gateway,
          &controls_.prefixLength, &controls_.manualAddress}) {
        field->setEnabled(on);
    }
    controls_.dnsSwitch.setEnabled(on);
    dnsSwitchEnabled_ = on;
    controls_.dhcpSwitch.setEnabled(on);
    // The loop has set the DNS fields by the IPv6 switch alone; this call then narrows them to
    // manual DNS. Run before the loop, its result would be overwritten.
    enableDNSFields();
}

void IPv6Tab::enableDNSFields() {
    // Uses the remembered flag so that a change of DNS method while IPv6 is off cannot unlock the
    // fields.
    const bool editable = dnsManual() && dnsSwitchEnabled_;
    controls_.domain.setEnabled(editable);
    controls_.secondDNS.setEnabled(editable);
    controls_.primaryDNS.setEnabled(editable);
}

void IPv6Tab::ipv6SwitchChanged() {
    if (applyOn_) applyOn_();
    enableForIPv6();
}

// Only the enabled states follow the new method; the texts in the three fields stay as they are.
void IPv6Tab::dnsSwitchChanged() {
    if (applyOn_) applyOn_();
    enableDNSFields();
}

void IPv6Tab::collect(Record& copy) {
    auto& net36 = copy.prnNet36;
    collectChoice(controls_.ipv6Switch, net36.IPV6);
    if (ipv6On()) {
        collectChoice(controls_.dhcpSwitch, net36.IPV6DHCP);
        collectText(controls_.manualAddress.text(), copy.prnNet31.ManualAddress);
        const std::string prefix = controls_.prefixLength.text();
        // The prefix is written only beside a manual address and only when its text differs from
        // the record's number. With 64 stored, "64" changes nothing and "48" stores 48. A text
        // that does not parse would become 0, but check refuses such a text. The accepted range of
        // 0 to 128 fits the byte.
        if (!controls_.manualAddress.text().empty() && prefix != std::to_string(net36.PrefixLength)) {
            net36.PrefixLength = static_cast<std::uint8_t>(prefixValue(prefix).value_or(0));
        }
        collectText(controls_.gateway.text(), copy.prnNet32.Gateway);
    }
    collectChoice(controls_.dnsSwitch, net36.IPv6DNSMethod);
    if (dnsManual()) {
        collectText(controls_.primaryDNS.text(), copy.prnNet37.IPv6PrimaryDNSServerManual);
        collectText(controls_.secondDNS.text(), copy.prnNet38.IPv62ndDNSServerManual);
        collectText(controls_.domain.text(), copy.prnNet39.IPv6DomainNameManual);
    }
}

// Goes through the fields in a fixed order and stops at the first bad one, which receives the
// focus.
CheckResult IPv6Tab::check() {
    const auto refuse = [](TextFieldControl& field) {
        field.focus();
        return CheckResult::FormatError;
    };
    if (ipv6On()) {
        if (!addressPasses(controls_.manualAddress, printer_.prnNet31.ManualAddress)) {
            return refuse(controls_.manualAddress);
        }
        const std::string prefix = controls_.prefixLength.text();
        // A blank prefix beside a manual address is refused, because it neither equals the stored
        // number nor parses.
        if (!controls_.manualAddress.text().empty() && prefix != std::to_string(printer_.prnNet36.PrefixLength) &&
            !prefixValue(prefix)) {
            return refuse(controls_.prefixLength);
        }
        if (!addressPasses(controls_.gateway, printer_.prnNet32.Gateway)) return refuse(controls_.gateway);
    }
    // Stands outside the IPv6 test because collect writes the manual DNS fields even while IPv6 is
    // off.
    if (dnsManual()) {
        if (!addressPasses(controls_.primaryDNS, printer_.prnNet37.IPv6PrimaryDNSServerManual)) {
            return refuse(controls_.primaryDNS);
        }
        if (!addressPasses(controls_.secondDNS, printer_.prnNet38.IPv62ndDNSServerManual)) {
            return refuse(controls_.secondDNS);
        }
    }
    return CheckResult::Send;
}

// Rules on a single case: the prefix is being edited while neither the field nor the record holds
// a manual address. The answer is then true as long as the prefix field has text. Any other edit
// gives nullopt, meaning this tab has no say.
std::optional<bool> IPv6Tab::applyStateForTextEdit(std::string_view control, const Record& printer) {
    if (control == kIPv6PrefixLengthControl && controls_.manualAddress.text().empty() &&
        printer.prnNet31.ManualAddress[0] == 0) {
        return !controls_.prefixLength.text().empty();
    }
    return std::nullopt;
}

}  // namespace lumetor::settings
