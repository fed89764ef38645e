// The IPv6, network 1, network 2 and e-mail alert records.

#include "JoinedText.h"
#include "SettingRecordBuilders.h"
#include "ValueForms.h"

using namespace lumetor::record;

namespace lumetor::builders {

namespace {

// Used for both the IPv6 and the IPv4 DNS method, so a change here alters two records.
constexpr CodeWord kDnsMethods[] = {{0, "MANUAL"}, {1, "AUTO"}};
constexpr CodeWord kEthernetSpeeds[] = {{0, "AUTO"}, {1, "10MHALF"}, {2, "10MFULL"}, {3, "100MHALF"}, {4, "100MFULL"}};
constexpr CodeWord kSmtpAuthentications[] = {{0, "ANONYMOUS"}, {1, "SMTPAUTH"}, {2, "POPBEFORESMTP"}};

// The event flags of one e-mail alert destination, in the order they are sent.
template <typename AlertMember>
void addAlertEvents(RecordAssembler& record, const AlertMember& alert, std::string_view lowToner,
                    std::string_view noToner, std::string_view noPaper, std::string_view jam, std::string_view doorOpen,
                    std::string_view serviceCall) {
    // The template needs only these six accessors, so it serves prnNet8 and prnNet9 alike. The
    // entry names come from the caller because they carry the destination's number. All six share
    // one type, so swapped arguments would still compile and send a flag under the wrong name.
    record.add(lowToner, flagValue(alert.lowToner()));
    record.add(noToner, flagValue(alert.noToner()));
    record.add(noPaper, flagValue(alert.noPaper()));
    record.add(jam, flagValue(alert.jammed()));
    record.add(doorOpen, flagValue(alert.doorOpen()));
    record.add(serviceCall, flagValue(alert.serviceRequested()));
}

}  // namespace

// Collects values from six parts of the printer data, not from prnNet36 alone. Entries are sent in
// the order of the add() calls, and one value longer than 999 characters makes finish() answer
// nothing for the whole record.
BuiltRecord BuildSetIPv6(const PrintSettingInfo& info) {
    const auto& ipv6 = info.prnNet36;
    RecordAssembler record;
    record.add("IPV6DHCP", switchValue(ipv6.IPV6DHCP));
    record.add("IPV6ACTIVIVATED", switchValue(ipv6.IPV6));
    // Method 1 gives the word "AUTO", framed as "@KMZ_SET013IPV6DNSMETHOD004AUTO": 13 characters
    // of name, then 4 of value.
    record.add("IPV6DNSMETHOD", wordFor(kDnsMethods, ipv6.IPv6DNSMethod));
    record.add("PREFIXLENGTH", unsignedValue(ipv6.PrefixLength));
    record.add("MANUALADDRESS", recordText(info.prnNet31.ManualAddress));
    record.add("IPV6GATEWAY", recordText(info.prnNet32.Gateway));
    // Entry names go into the record byte for byte, so their spelling is part of what is sent.
    record.add("IPV6MANAULPRIMARYDNS", recordText(info.prnNet37.IPv6PrimaryDNSServerManual));
    record.add("IPV6MANUALSECONDARYDNS", recordText(info.prnNet38.IPv62ndDNSServerManual));
    record.add("IPV6MANUALDOMAINNAME", recordText(info.prnNet39.IPv6DomainNameManual));
    return record.finish();
}

BuiltRecord BuildSetNetwork1(const PrintSettingInfo& info) {
    RecordAssembler record;
    record.add("DHCP", switchValue(info.prnNet1.bDHCP));
    record.add("USBSERFLAG", switchValue(info.prnNet4.USBSerialNo));
    record.add("WIFIACTIVATED", switchValue(info.prnNet2.bWifi));
    record.add("WIFIDIRECTSSID", recordText(info.prnNet44.WiFiDirectSSID));
    record.add("WIFIDIRECTPASSWORD", recordText(info.prnNet23.WifiDirectPassword));
    // Only 0 gives "24GHZ"; every other value gives "5GHZ", so no code is left without a word.
    record.add("WIFITYPE", info.prnNet44.WiFiDirectType != 0 ? "5GHZ" : "24GHZ");
    record.add("IPADDR", addressValue(info.prnNet3.IPAddress1));
    record.add("SUBNETMASK", addressValue(info.prnNet3.SubnetMask1));
    record.add("GATEWAYADDR", addressValue(info.prnNet3.GateWayAddr1));
    record.add("DNSSERVERIP", addressValue(info.prnNet3.DNSHostName1));
    record.add("DNSDOMAINNAME", recordText(info.prnNet4.DNSDomainName1));
    record.add("DNSSET", wordFor(kDnsMethods, info.prnNet4.DNSMethod));
    // The code is looked up by its number, not by position: 3 gives "100MHALF".
    record.add("ETHERNETSPEED", wordFor(kEthernetSpeeds, info.prnNet2.EthernetSpeed));
    record.add("USBTIMEOUT", signedValue(info.prnNet2.USBIOTimeOut));
    record.add("NETWORKTIMEOUT", signedValue(info.prnNet2.NETIOTimeOut));
    return record.finish();
}

BuiltRecord BuildSetNetwork2(const PrintSettingInfo& info) {
    RecordAssembler record;
    // joinedText takes the whole record and the enum value tells it which text to form. The same
    // enum value also selects the read mode through sentJoinRead, so both must be changed
    // together.
    record.add("SMTPSERVERADDR", joinedText(info, JoinedText::SMTPServer, sentJoinRead(JoinedText::SMTPServer)));
    record.add("SNMPCMMNAME", recordText(info.prnNet6.SNMPCmName));
    record.add("SNMPIPADDR", joinedText(info, JoinedText::SNMPManager, sentJoinRead(JoinedText::SNMPManager)));
    record.add("SMTPUSERNAME", recordText(info.prnNet6.SMTPusrName));
    record.add("SMTPPASSWORD", recordText(info.prnNet7.SMTPpassWord));
    record.add("SMTPADMINEMALADDR", joinedText(info, JoinedText::AdminEmail, sentJoinRead(JoinedText::AdminEmail)));
    // This switch is stored beside the IPv6 settings in prnNet36 but is sent here; BuildSetIPv6
    // does not carry it.
    record.add("IPSECACTIVATED", switchValue(info.prnNet36.IPSecActivated));
    // The authentication kind and the port come from prnNet3, the part that also holds the
    // addresses BuildSetNetwork1 sends.
    record.add("SMTPAUTH", wordFor(kSmtpAuthentications, info.prnNet3.SMTPAuthentication));
    record.add("SMTPPORTNO", unsignedValue(info.prnNet3.PortNumber));
    return record.finish();
}

// Sends 16 entries: name and address of both destinations first, then six event flags for the
// first and six for the second. The flags are therefore not next to the address they belong to.
BuiltRecord BuildSetNetwork3(const PrintSettingInfo& info) {
    RecordAssembler record;
    record.add("EMAIL1NAME", recordText(info.prnNet8.DisplayName1));
    record.add("EMAIL1ADDRESS", joinedText(info, JoinedText::AlertEmail1, sentJoinRead(JoinedText::AlertEmail1)));
    record.add("EMAIL2NAME", recordText(info.prnNet9.DisplayName2));
    record.add("EMAIL2ADDRESS", joinedText(info, JoinedText::AlertEmail2, sentJoinRead(JoinedText::AlertEmail2)));
    addAlertEvents(record, info.prnNet8, "EMAIL1LOWTONER", "EMAIL1NOTONER", "EMAIL1NOPAPER", "EMAIL1JAM",
                   "EMAIL1DOOROPEN", "EMAIL1SC");
    addAlertEvents(record, info.prnNet9, "EMAIL2LOWTONER", "EMAIL2NOTONER", "EMAIL2NOPAPER", "EMAIL2JAM",
                   "EMAIL2DOOROPEN", "EMAIL2SC");
    return record.finish();
}

}  // namespace lumetor::builders
