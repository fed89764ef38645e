/*
 * Ties the IPv6 controls to the record through a table of rows built once in the constructor, and
 * decides which controls can be edited and whether the entries may be sent. Filling keeps a copy
 * of the printer's record, runs the rows in order and then sets the enabled states from the
 * pop-ups just filled. Collecting runs the same rows backwards into a copy of the record, with the
 * pop-ups' current choices deciding which rows write. The check follows those same choices and
 * compares against the kept record, so it depends on an earlier fill.
 */
#include "IPv6Tab.h"

#include <charconv>

#include "InputFormatter.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;
using record::recordText;

// Tags of the pop-up items and, because choiceRow selects by field code, also the values stored in
// the IPV6 and IPv6DNSMethod fields.
constexpr std::int64_t kOn = 1, kManual = 0;
constexpr int kMaxPrefixLength = 128;

// The whole text must be a number from 0 to 128: "64" gives 64, while "", "64x", "-1" and "129"
// give nullopt. Comparing `end` with the text's end is what rejects trailing characters, since
// from_chars stops at them without an error.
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
    // Comparing with the stored text first lets through an address the printer itself reported,
    // even one that would not convert.
    const std::string text = field.text();
    return text.empty() || text == recordText(stored) || isIPv6Address(text);
}

}  // namespace

// Both directions ask dnsManual(), which reads the pop-up and not the record, so on a fill the DNS
// switch must already hold the record's choice.
template <typename Manual, typename Automatic>
FieldRow IPv6Tab::dnsRow(TextFieldControl& control, Manual manual, Automatic automatic) {
    return {[this, &control, manual, automatic](const Record& r) {
                control.setText(dnsManual() ? recordText(manual(r)) : recordText(automatic(r)));
            },
            [this, &control, manual](Record& r) {
                if (dnsManual()) collectText(control.text(), manual(r));
            }};
}

IPv6Tab::IPv6Tab(IPv6Controls controls, TabContext& context) : controls_(controls), context_(context) {
    auto& c = controls_;
    // The condition is evaluated at collect time, so it follows the user's current choice of the
    // switch, not the one at the last fill.
    const auto whileOn = [this](FieldRow row) { return onlyWhen([this] { return ipv6On(); }, std::move(row)); };
    // The prefix length shows only beside a manual address.
    FieldRow prefix{
        [this](const Record& r) {
            // Reads the address from its control, so this row has to come after the manual address
            // row in the table.
            controls_.prefixLength.setText(
                controls_.manualAddress.text().empty() ? std::string() : std::to_string(r.prnNet36.PrefixLength));
        },
        [this](Record& r) {
            const std::string text = controls_.prefixLength.text();
            // Compared as text, so an untouched prefix writes nothing. With 64 stored, typing "48"
            // stores 48; a text that does not parse would store 0, and check() refuses such a
            // text.
            if (!controls_.manualAddress.text().empty() && text != std::to_string(r.prnNet36.PrefixLength)) {
                r.prnNet36.PrefixLength = static_cast<std::uint8_t>(prefixValue(text).value_or(0));
            }
        }};
    // The order matters for filling: the manual address comes before the prefix, and the DNS
    // switch before the three DNS rows, because the later rows read those controls.
    fields_ = {
        whileOn(choiceRow(
            c.dhcpSwitch, [](auto& r) -> auto& { return r.prnNet36.IPV6DHCP; })),
        shownTextRow(
            c.addressFromDHCP, [](auto& r) -> auto& { return r.prnNet27.AddressFromDHCP; }),
        shownTextRow(
            c.statelessAddress, [](auto& r) -> auto& { return r.prnNet28.StatelessAutoAddress; }),
        shownTextRow(
            c.localAddress, [](auto& r) -> auto& { return r.prnNet30.LinkLocalAddress; }),
        shownTextRow(
            c.defaultRouter, [](auto& r) -> auto& { return r.prnNet29.IPV6DefaultRouter; }),
        whileOn(textRow(
            c.manualAddress, [](auto& r) -> auto& { return r.prnNet31.ManualAddress; })),
        whileOn(std::move(prefix)),
        whileOn(textRow(
            c.gateway, [](auto& r) -> auto& { return r.prnNet32.Gateway; })),
        choiceRow(
            c.ipv6Switch, [](auto& r) -> auto& { return r.prnNet36.IPV6; }),
        choiceRow(
            c.dnsSwitch, [](auto& r) -> auto& { return r.prnNet36.IPv6DNSMethod; }),
        dnsRow(
            c.primaryDNS, [](auto& r) -> auto& { return r.prnNet37.IPv6PrimaryDNSServerManual; },
            [](auto& r) -> auto& { return r.prnNet33.IPv6PrimaryDNSServer; }),
        dnsRow(
            c.secondDNS, [](auto& r) -> auto& { return r.prnNet38.IPv62ndDNSServerManual; },
            [](auto& r) -> auto& { return r.prnNet34.IPv6SecondaryDNSServer; }),
        dnsRow(
            c.domain, [](auto& r) -> auto& { return r.prnNet39.IPv6DomainNameManual; },
            [](auto& r) -> auto& { return r.prnNet35.IPv6DomainName; }),
    };
}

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
    // Kept so that check() can tell a text the user changed from one the printer gave.
    printer_ = printer;
    fields_.fill(printer);
    // Must follow the rows, since the enabled states are worked out from the pop-ups they fill.
    enableForIPv6();
}

bool IPv6Tab::ipv6On() const { return controls_.ipv6Switch.selectedTag() == kOn; }

// No selection (a code the pop-up has no item for) counts as automatic.
bool IPv6Tab::dnsManual() const { return controls_.dnsSwitch.selectedTag() == kManual; }

void IPv6Tab::enableForIPv6() {
    // A pop-up without a selection counts as 0, so the fields are then disabled.
    const bool on = controls_.ipv6Switch.selectedTag().value_or(0) != 0;
    for (TextFieldControl* field :
         {&controls_.domain, &controls_.secondDNS, &controls_.primaryDNS, &controls_.defaultRouter, &controls_.gateway,
          &controls_.prefixLength, &controls_.manualAddress}) {
        field->setEnabled(on);
    }
    controls_.dnsSwitch.setEnabled(on);
    // Set before enableDNSFields(), which reads it and narrows the state the loop above gave the
    // three DNS fields: with IPv6 on and automatic DNS they end up disabled.
    dnsSwitchEnabled_ = on;
    controls_.dhcpSwitch.setEnabled(on);
    enableDNSFields();
}

void IPv6Tab::enableDNSFields() {
    const bool editable = dnsManual() && dnsSwitchEnabled_;
    controls_.domain.setEnabled(editable);
    controls_.secondDNS.setEnabled(editable);
    controls_.primaryDNS.setEnabled(editable);
}

void IPv6Tab::ipv6SwitchChanged() {
    context_.setApplyEnabled(true);
    enableForIPv6();
}

void IPv6Tab::dnsSwitchChanged() {
    context_.setApplyEnabled(true);
    // Only the enabled state changes; the texts stay. After a switch from automatic to manual the
    // automatic values still shown become the starting manual entries, and collect writes them.
    enableDNSFields();
}

void IPv6Tab::collect(Record& copy) { fields_.collect(copy); }

CheckResult IPv6Tab::check() {
    // Moves the focus to the offending field, and since the caller returns at once, the first
    // failure in checking order is the one the user is taken to.
    const auto refuse = [](TextFieldControl& field) {
        field.focus();
        return CheckResult::FormatError;
    };
    if (ipv6On()) {
        if (!addressPasses(controls_.manualAddress, printer_.prnNet31.ManualAddress)) {
            return refuse(controls_.manualAddress);
        }
        const std::string prefix = controls_.prefixLength.text();
        // The same conditions as the prefix row's write: without a manual address the prefix is
        // not judged. A stored 200 left untouched passes, but typing 200 over a stored 64 is
        // refused.
        if (!controls_.manualAddress.text().empty() && prefix != std::to_string(printer_.prnNet36.PrefixLength) &&
            !prefixValue(prefix)) {
            return refuse(controls_.prefixLength);
        }
        if (!addressPasses(controls_.gateway, printer_.prnNet32.Gateway)) return refuse(controls_.gateway);
    }
    // Outside the IPv6 test because the DNS rows are written even while IPv6 is off. The domain
    // name is not checked.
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

std::optional<bool> IPv6Tab::applyStateForTextEdit(std::string_view control, const Record& printer) {
    // With no manual address in the field or in the printer's record, the answer depends only on
    // whether the prefix field holds text. Any other edit returns nullopt, which gives no verdict
    // from this tab.
    if (control == kIPv6PrefixLengthControl && controls_.manualAddress.text().empty() &&
        printer.prnNet31.ManualAddress[0] == 0) {
        return !controls_.prefixLength.text().empty();
    }
    return std::nullopt;
}

}  // namespace lumetor::settings
