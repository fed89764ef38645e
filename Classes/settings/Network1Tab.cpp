#include "Network1Tab.h"

#include <algorithm>
#include <cstdio>

#include "InputFormatter.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;
using record::recordText;

constexpr std::int64_t kOff = 0, kManual = 0;
// These numbers serve as the pop-up tags and are matched with the record's time-out values. The
// keys below pair with them by position.
constexpr std::int64_t kTimeouts[] = {15, 60, 300};
constexpr const char* kTimeoutKeys[] = {"IDS_TIMEOUT15", "IDS_TIMEOUT60", "IDS_TIMEOUT300"};
// The position is the speed code: the fourth key, "IDS_100MHALF", gets tag 3. Reordering the list
// would change what is stored.
constexpr const char* kEthernetSpeedKeys[] = {"IDS_COMMON_AUTO", "IDS_10MHALF", "IDS_10MFULL", "IDS_100MHALF",
                                              "IDS_100MFULL"};
constexpr std::uint8_t kWirelessInterface = 1, kWiFiDirectInterface = 2;

void fillTimeouts(PopUpControl& popUp) {
    // Emptying the list first keeps a repeated prepare from doubling the items.
    popUp.removeAllItems();
    for (std::size_t i = 0; i < std::size(kTimeouts); ++i) popUp.addItem(kTimeoutKeys[i], kTimeouts[i]);
}

std::string macText(const std::uint8_t (&mac)[6]) {
    // Six pairs of hex digits, five hyphens and the closing zero make 18 characters.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// The bitwise OR is zero only if all four bytes are.
bool allZero(const std::uint8_t (&address)[4]) { return (address[0] | address[1] | address[2] | address[3]) == 0; }

// The manual address field is written only while it differs from what the
// record shows, so an unedited field stays byte for byte.
bool addressEdited(const TextFieldControl& field, const std::uint8_t (&stored)[4]) {
    return field.text() != ipv4Text(stored);
}

}  // namespace

Network1Tab::Network1Tab(Network1Controls controls, TabContext& context) : controls_(controls), context_(context) {
    auto& c = controls_;
    fields_ = {
        choiceRow(
            c.usbTimeout, [](auto& r) -> auto& { return r.prnNet2.USBIOTimeOut; }),
        choiceRow(
            c.networkTimeout, [](auto& r) -> auto& { return r.prnNet2.NETIOTimeOut; }),
        choiceRow(
            c.ethernetSpeed, [](auto& r) -> auto& { return r.prnNet2.EthernetSpeed; }),
        choiceRow(
            c.fixedUSBSwitch, [](auto& r) -> auto& { return r.prnNet4.USBSerialNo; }),
        choiceRow(
            c.wirelessSwitch, [](auto& r) -> auto& { return r.prnNet2.bWifi; }),
        choiceRow(
            c.wifiDirectType, [](auto& r) -> auto& { return r.prnNet44.WiFiDirectType; }),
        textRow(
            c.wifiDirectSSID, [](auto& r) -> auto& { return r.prnNet44.WiFiDirectSSID; }),
        textRow(
            c.wifiDirectPassword, [](auto& r) -> auto& { return r.prnNet23.WifiDirectPassword; }),
        // The addresses and the DNS values follow their switches: shown by
        // showAddresses and showDNS, written by collectAddresses.
        choiceRow(
            c.dhcpSwitch, [](auto& r) -> auto& { return r.prnNet1.bDHCP; }, [this](bool) { showAddresses(); }),
        choiceRow(
            c.dnsSwitch, [](auto& r) -> auto& { return r.prnNet4.DNSMethod; }, [this](bool) { showDNS(); }),
        {[](const Record&) {}, [this](Record& r) { collectAddresses(r); }},
    };
}

// Has to run before fill, which selects by tag and so needs the items in place.
void Network1Tab::prepare() {
    fillTimeouts(controls_.usbTimeout);
    fillTimeouts(controls_.networkTimeout);
    controls_.ethernetSpeed.removeAllItems();
    for (std::size_t code = 0; code < std::size(kEthernetSpeedKeys); ++code) {
        controls_.ethernetSpeed.addItem(kEthernetSpeedKeys[code], static_cast<std::int64_t>(code));
    }
    fillAsOnOffSwitch(controls_.fixedUSBSwitch);
    controls_.wifiDirectType.removeAllItems();
    controls_.wifiDirectType.addItem("2.4G", 0);
    controls_.wifiDirectType.addItem("5G", 1);
    controls_.wifiDirectPassword.setInputKind(InputFormatter::kWifiDirectPassword);
    controls_.wirelessSwitch.removeAllItems();
    controls_.wirelessSwitch.addItem("IDS_INACTIVE", 0);
    controls_.wirelessSwitch.addItem("IDS_ACTIVE", 1);
    controls_.ipAddress.setInputKind(InputFormatter::kIPv4Host);
    controls_.mask.setInputKind(InputFormatter::kIPv4Mask);
    controls_.gateway.setInputKind(InputFormatter::kIPv4Host);
    fillAsOnOffSwitch(controls_.dhcpSwitch);
    fillAsDNSMethod(controls_.dnsSwitch);
    controls_.primaryDNS.setInputKind(InputFormatter::kIPv4Host);
    controls_.dnsDomain.setInputKind(InputFormatter::kDomainName);
}

std::vector<InformationRow> Network1Tab::informationRows(const Record& printer) {
    const std::uint8_t active = printer.prnNet19.ActiveInterface;
    // An interface code other than 1 or 2 is shown as Ethernet.
    const char* interfaceKey = active == kWirelessInterface     ? "IDS_NET1_WIRELESS"
                               : active == kWiFiDirectInterface ? "IDS_NET1_WIFIDIRECT"
                                                                : "IDS_NET1_ETHERNET";
    std::string direct = recordText(printer.prnNet19.WIFIDirectIPAddress);
    if (direct.empty()) direct = kDefaultWiFiDirectAddress;
    return {
        {"IDS_MACHINENAME", recordText(printer.prnNet18.MachineName)},
        {"IDS_MACHINECOMMENT", recordText(printer.prnNet19.MachineComment)},
        {"IDS_MACADDRESS", macText(printer.prnNet1.MACAddress)},
        {"IDS_NET1_ACTIVEINTERFACE", interfaceKey, true},
        {"IDS_NET1_WIFIDIRECTADDR", direct},
    };
}

void Network1Tab::fill(const Record& printer) {
    printer_ = printer;
    hasWiFi_ = printer.NormalUse.WiFiSupport() != 0;
    controls_.information.setRows(informationRows(printer));
    controls_.wifiDirectPassword.setEnabled(hasWiFi_);
    controls_.wifiDirectSSID.setEnabled(hasWiFi_);
    controls_.wifiDirectType.setEnabled(hasWiFi_);
    controls_.wirelessSwitch.setEnabled(hasWiFi_);
    fields_.fill(printer);
}

// With DHCP on, the fields show the addresses from prnNet1 and prnNet2, read-only; otherwise the
// manual set from prnNet3, open to edits. No selection counts as DHCP off here.
void Network1Tab::showAddresses() {
    const bool dhcp = controls_.dhcpSwitch.selectedTag().value_or(kOff) != kOff;
    if (dhcp) {
        controls_.ipAddress.setText(ipv4Text(printer_.prnNet1.IPAddress));
        controls_.mask.setText(ipv4Text(printer_.prnNet1.SubnetMask));
        const auto& gateway = printer_.prnNet2.GatewayAddress;
        // Under DHCP a gateway of four zeros is shown as blank. The manual branch shows the plain
        // ipv4Text form, the same one edited compares with.
        controls_.gateway.setText(allZero(gateway) ? std::string() : ipv4Text(gateway));
    } else {
        controls_.ipAddress.setText(ipv4Text(printer_.prnNet3.IPAddress1));
        controls_.mask.setText(ipv4Text(printer_.prnNet3.SubnetMask1));
        controls_.gateway.setText(ipv4Text(printer_.prnNet3.GateWayAddr1));
    }
    controls_.gateway.setEnabled(!dhcp);
    controls_.mask.setEnabled(!dhcp);
    controls_.ipAddress.setEnabled(!dhcp);
}

void Network1Tab::showDNS() {
    // The fallback is a value other than kManual, so a missing selection counts as automatic and
    // locks the fields.
    const bool manual = controls_.dnsSwitch.selectedTag().value_or(kManual + 1) == kManual;
    if (manual) {
        controls_.primaryDNS.setText(ipv4Text(printer_.prnNet3.DNSHostName1));
        controls_.dnsDomain.setText(recordText(printer_.prnNet4.DNSDomainName1));
    } else {
        controls_.primaryDNS.setText(ipv4Text(printer_.prnNet3.DNSHostName));
        controls_.dnsDomain.setText(recordText(printer_.prnNet2.DNSDomainName));
    }
    controls_.dnsDomain.setEnabled(manual);
    controls_.primaryDNS.setEnabled(manual);
}

void Network1Tab::dhcpSwitchChanged() {
    context_.setApplyEnabled(true);
    showAddresses();
}

void Network1Tab::dnsSwitchChanged() {
    context_.setApplyEnabled(true);
    showDNS();
}

void Network1Tab::collect(Record& copy) { fields_.collect(copy); }

void Network1Tab::collectAddresses(Record& copy) {
    auto& net3 = copy.prnNet3;
    if (controls_.dhcpSwitch.selectedTag() == kOff) {
        // A text that is not a whole address writes nothing (check refuses it).
        if (addressEdited(controls_.ipAddress, net3.IPAddress1))
            ParseIPv4Bytes(controls_.ipAddress.text(), net3.IPAddress1);
        if (addressEdited(controls_.mask, net3.SubnetMask1)) {
            const std::optional<IPv4Bytes> maskBytes = parseIPv4(controls_.mask.text());
            if (maskBytes && isContiguousMask(*maskBytes)) ParseIPv4Bytes(controls_.mask.text(), net3.SubnetMask1);
        }
        if (controls_.gateway.text().empty()) {
            std::fill(std::begin(net3.GateWayAddr1), std::end(net3.GateWayAddr1), 0);
        } else if (addressEdited(controls_.gateway, net3.GateWayAddr1)) {
            ParseIPv4Bytes(controls_.gateway.text(), net3.GateWayAddr1);
        }
    }
    if (controls_.dnsSwitch.selectedTag() == kManual) {
        if (addressEdited(controls_.primaryDNS, net3.DNSHostName1)) {
            ParseIPv4Bytes(controls_.primaryDNS.text(), net3.DNSHostName1);
        }
        collectText(controls_.dnsDomain.text(), copy.prnNet4.DNSDomainName1);
    }
}

TextFieldControl* Network1Tab::refusedAddress(const Record& printer) {
    // A text still as the record shows it is not judged; an empty one writes nothing.
    const auto refused = [](const TextFieldControl& field, const std::uint8_t(&stored)[4]) {
        return !field.text().empty() && addressEdited(field, stored) && !parseIPv4(field.text()).has_value();
    };
    auto& c = controls_;
    const auto& net3 = printer.prnNet3;
    if (c.dhcpSwitch.selectedTag() == kOff) {
        if (refused(c.ipAddress, net3.IPAddress1)) return &c.ipAddress;
        if (refused(c.mask, net3.SubnetMask1)) return &c.mask;
        if (addressEdited(c.mask, net3.SubnetMask1) && !c.mask.text().empty() &&
            !isContiguousMask(*parseIPv4(c.mask.text()))) {
            return &c.mask;
        }
        if (refused(c.gateway, net3.GateWayAddr1)) return &c.gateway;
    }
    if (c.dnsSwitch.selectedTag() == kManual && refused(c.primaryDNS, net3.DNSHostName1)) return &c.primaryDNS;
    return nullptr;
}

CheckResult Network1Tab::check() {
    const auto refuse = [](TextFieldControl& field) {
        field.focus();
        return CheckResult::FormatError;
    };
    // A printer without Wi-Fi cannot have its password changed here, so it
    // must not hold back the rest of the tab.
    if (hasWiFi_ && controls_.wifiDirectPassword.text().size() < kMinWiFiDirectPassword) {
        return refuse(controls_.wifiDirectPassword);
    }
    if (TextFieldControl* address = refusedAddress(printer_)) return refuse(*address);
    return CheckResult::Send;
}

std::optional<bool> Network1Tab::applyStateForTextEdit(std::string_view /*control*/, const Record& printer) {
    // An address that is not a whole one writes nothing into the record, yet
    // it is an edit: Apply goes on so that Apply or OK can say why it refuses.
    if (refusedAddress(printer) != nullptr) return true;
    return std::nullopt;
}

}  // namespace lumetor::settings
