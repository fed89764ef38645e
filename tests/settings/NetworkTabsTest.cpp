// The IPv6 and network tabs: each field's fill and collect, the switches'
// reloads, the checks at their boundaries, the alert bits, the split texts,
// and an unedited tab leaving the record as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "BusyRecord.h"
#include "FakeTabContext.h"
#include "FieldTable.h"
#include "IPv6Tab.h"
#include "JoinedText.h"
#include "Network1Tab.h"
#include "Network2Tab.h"
#include "Network3Tab.h"
#include "NetworkFakes.h"
#include "NetworkFields.h"
#include "RecordText.h"

namespace {

using namespace lumetor::settings;
using lumetor::record::JoinedText;
using lumetor::record::recordText;
using lumetor::record::setRecordText;
using lumetor::testing::busyRecord;
using lumetor::testing::NetCheck;
using lumetor::testing::NetPopUp;
using lumetor::testing::NetShown;
using lumetor::testing::NetTable;
using lumetor::testing::NetText;

// Compares the whole struct, so a write to a field that no test names is noticed too. The answer
// is only yes or no; it does not tell which field differs.
bool sameBytes(const Record& a, const Record& b) { return std::memcmp(&a, &b, sizeof(Record)) == 0; }

// A record whose every byte is set, so that a stray write anywhere shows.
template <std::size_t N>
void fillBytes(std::uint8_t (&field)[N], std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    // The array's length is deduced from the field passed in, so handing over a field that is not
    // four bytes wide, such as the six-byte MAC address, stops the build instead of filling part
    // of it.
    static_assert(N == 4);
    field[0] = a;
    field[1] = b;
    field[2] = c;
    field[3] = d;
}

// ---- helpers ----

TEST(NetworkFields, IPv4AddressesAreTakenOnlyWhole) {
    struct Case {
        const char* text;
        bool whole;
    };
    // The refused texts cover too few and too many parts, an empty part, a part above 255, and
    // stray characters before or after. "1.2.3.0004" is refused although its last part is only 4
    // in value: a part may not run to four digits.
    const Case cases[] = {
        {"10.1.2.3", true},  {"0.0.0.0", true},     {"255.255.255.255", true}, {"10.1", false},
        {"", false},         {"256.1.1.1", false},  {"1.2.3.4.5", false},      {"1..2.3", false},
        {"1.2.3.", false},   {" 1.2.3.4", false},   {"1.2.3.4x", false},       {"1000.1.1.1", false},
        {"-1.2.3.4", false}, {"1.2.3.0004", false},
    };
    for (const Case& c : cases) {
        std::uint8_t bytes[4] = {9, 9, 9, 9};
        EXPECT_EQ(ParseIPv4Bytes(c.text, bytes), c.whole) << c.text;
        if (!c.whole) {
            EXPECT_EQ(ipv4Text(bytes), "9.9.9.9") << c.text << ": nothing written";
        } else {
            EXPECT_EQ(ipv4Text(bytes), c.text);
        }
    }
}

TEST(NetworkFields, MasksMustBeContiguous) {
    struct Case {
        IPv4Bytes mask;
        bool contiguous;
    };
    const Case cases[] = {
        {{255, 255, 255, 0}, true}, {{255, 255, 254, 0}, true},  {{0, 0, 0, 0}, true},    {{255, 255, 255, 255}, true},
        {{255, 0, 255, 0}, false},  {{255, 255, 253, 0}, false}, {{0, 0, 0, 255}, false}, {{128, 0, 0, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isContiguousMask(c.mask), c.contiguous)
            << ipv4Text(*reinterpret_cast<const std::uint8_t(*)[4]>(c.mask.data()));
}

TEST(NetworkFields, SplitTextsAtEachBoundary) {
    // SMTP server: 50 + 14.
    struct Case {
        std::size_t length;
        std::size_t inFirst;
        std::size_t inSecond;
    };
    // The lengths sit on both sides of each limit: 49, 50 and 51 around the end of the first
    // piece, 64 and 70 around the end of the second. Of 70 characters 50 + 14 are stored and the
    // last six are dropped.
    const Case cases[] = {{0, 0, 0}, {49, 49, 0}, {50, 50, 0}, {51, 50, 1}, {60, 50, 10}, {64, 50, 14}, {70, 50, 14}};
    for (const Case& c : cases) {
        // Starts from a filled record, because in a zeroed one the checks for a zero byte after
        // the text would pass even if collect had not written it.
        Record record = busyRecord(1);
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        NetText field;
        field.value = text;
        splitTextRow(field, JoinedText::SMTPServer).collect(record);
        EXPECT_EQ(recordText(record.prnNet22.SMTPServerName).size(), c.inFirst) << c.length;
        EXPECT_EQ(recordText(record.prnNet23.SMTPServerName).size(), c.inSecond) << c.length;
        if (c.inSecond > 0) {
            // The letters run round the alphabet, so text[50] is 'y' (50 % 26 is 24). A second
            // piece that wrongly began again at the start of the text would hold 'a' here.
            EXPECT_EQ(record.prnNet23.SMTPServerName[0], text[50]);
        }
        // A piece that is exactly full has no zero byte after it, and index 50 would lie outside
        // the array, so only shorter texts are looked at. The same holds for the second piece at
        // 14.
        if (c.inFirst < 50) {
            EXPECT_EQ(record.prnNet22.SMTPServerName[c.inFirst], 0) << "zeroed after the text";
        }
        if (c.inSecond < 14) {
            EXPECT_EQ(record.prnNet23.SMTPServerName[c.inSecond], 0);
        }
        NetText shown;
        splitTextRow(shown, JoinedText::SMTPServer).fill(record);
        // Filling joins the two pieces again. Up to 64 characters come back whole; the
        // 70-character text comes back as its first 64.
        EXPECT_EQ(shown.value, text.substr(0, 64));
    }
}

TEST(NetworkFields, SplitTextEndsAtTheFirstZeroByte) {
    // A short first piece ends the text: whatever the second piece holds is
    // neither shown nor sent, and an unedited field leaves it alone.
    Record record{};
    setRecordText(record.prnNet3.SMTPEmailAddress, "a@b.c");
    setRecordText(record.prnNet17.SMTPEmailAddress, "stale");
    NetText field;
    // The row keeps working on the same field object: fill puts the text into it and collect reads
    // it from there. Calling fill before collect is what makes the field count as unedited.
    const FieldRow row = splitTextRow(field, JoinedText::AdminEmail);
    row.fill(record);
    EXPECT_EQ(field.value, "a@b.c");
    const Record before = record;
    row.collect(record);
    // "stale" must survive. Only an edited text rewrites both pieces, so clearing the second one
    // here would change a record that the user never touched.
    EXPECT_TRUE(sameBytes(record, before));
}

// ---- IPv6 ----

class IPv6TabTest : public ::testing::Test {
public:
    // The controls are matched to the tab by position alone. Many of them share one type, so two
    // swapped names would still compile and show up only as wrong values in the tests.
    IPv6TabTest()
        : tab({ipv6Switch, dhcpSwitch, fromDHCP, stateless, local, router, manual, prefix, gateway, dnsSwitch, primary,
               second, domain},
              context) {
        tab.prepare();
    }

    // Every address differs, so a value read from or written to the wrong block cannot pass by
    // chance. The DNS texts come in two sets: method 1 goes with ::a, ::b and auto.example, method
    // 0 with ::c, ::d and manual.example.
    static Record printer(std::uint8_t ipv6, std::uint8_t dnsMethod) {
        Record record{};
        auto& net36 = record.prnNet36;
        net36.IPV6 = ipv6;
        net36.IPV6DHCP = 1;
        net36.PrefixLength = 64;
        net36.IPv6DNSMethod = dnsMethod;
        setRecordText(record.prnNet27.AddressFromDHCP, "2001:db8::10");
        setRecordText(record.prnNet28.StatelessAutoAddress, "2001:db8::20");
        setRecordText(record.prnNet30.LinkLocalAddress, "fe80::1");
        setRecordText(record.prnNet29.IPV6DefaultRouter, "fe80::fe");
        setRecordText(record.prnNet31.ManualAddress, "2001:db8::5");
        setRecordText(record.prnNet32.Gateway, "2001:db8::1");
        setRecordText(record.prnNet33.IPv6PrimaryDNSServer, "2001:db8::a");
        setRecordText(record.prnNet34.IPv6SecondaryDNSServer, "2001:db8::b");
        setRecordText(record.prnNet35.IPv6DomainName, "auto.example");
        setRecordText(record.prnNet37.IPv6PrimaryDNSServerManual, "2001:db8::c");
        setRecordText(record.prnNet38.IPv62ndDNSServerManual, "2001:db8::d");
        setRecordText(record.prnNet39.IPv6DomainNameManual, "manual.example");
        return record;
    }

    // Collects into a copy. The original stays as the printer's state, so a test can compare
    // against it or collect from it again.
    Record collected(const Record& from) {
        Record copy = from;
        tab.collect(copy);
        return copy;
    }

    NetPopUp ipv6Switch, dhcpSwitch, dnsSwitch;
    NetText fromDHCP, stateless, local, router, manual, prefix, gateway, primary, second, domain;
    lumetor::testing::FakeTabContext context;
    // Counts how often the tab has reported an edit through the context. Switch changes raise it,
    // while a fill must leave it alone.
    int& applyOn = context.applyOns;
    // Declared after the controls and the context because members are built in the order of
    // declaration: the tab is handed these objects in its constructor and works on them, so they
    // must exist before it and outlive it.
    IPv6Tab tab;
};

TEST_F(IPv6TabTest, PrepareGivesEachFieldItsInputKind) {
    EXPECT_EQ(manual.kind, 0);
    EXPECT_EQ(prefix.kind, 25);
    EXPECT_EQ(gateway.kind, 0);
    EXPECT_EQ(primary.kind, 0);
    EXPECT_EQ(second.kind, 0);
    EXPECT_EQ(domain.kind, 6);
    ASSERT_EQ(dnsSwitch.items.size(), 2u);
    // The item's tag is the very code the record holds, 0 for manual and 1 for automatic. Changing
    // a tag would change what is sent to the printer.
    EXPECT_EQ(dnsSwitch.items[0], std::make_pair(std::string("IDS_MANUAL"), std::int64_t{0}));
    EXPECT_EQ(ipv6Switch.items[1], std::make_pair(std::string("IDS_ENABLE"), std::int64_t{1}));
}

TEST_F(IPv6TabTest, FillShowsTheStateAndTheDNSOfTheChosenMethod) {
    tab.fill(printer(1, 1));
    EXPECT_EQ(fromDHCP.value, "2001:db8::10");
    EXPECT_EQ(stateless.value, "2001:db8::20");
    EXPECT_EQ(local.value, "fe80::1");
    EXPECT_EQ(router.value, "fe80::fe");
    EXPECT_EQ(manual.value, "2001:db8::5");
    EXPECT_EQ(prefix.value, "64");
    EXPECT_EQ(gateway.value, "2001:db8::1");
    // Automatic: the printer's own servers, the secondary one from block 80.
    EXPECT_EQ(primary.value, "2001:db8::a");
    EXPECT_EQ(second.value, "2001:db8::b");
    EXPECT_EQ(domain.value, "auto.example");
    EXPECT_FALSE(primary.enabled || second.enabled || domain.enabled);
    EXPECT_TRUE(manual.enabled && dnsSwitch.enabled && dhcpSwitch.enabled);
    EXPECT_EQ(applyOn, 0) << "a fill is no edit";

    // The same tab is filled again with the other method, so the DNS texts have to be replaced and
    // the three fields that the first fill had locked have to open again.
    tab.fill(printer(1, 0));
    EXPECT_EQ(primary.value, "2001:db8::c");
    EXPECT_EQ(second.value, "2001:db8::d");
    EXPECT_EQ(domain.value, "manual.example");
    EXPECT_TRUE(primary.enabled && second.enabled && domain.enabled);
}

// A prefix length has no meaning without an address. With none on the printer the stored 64 is not
// shown, and a 48 typed alone is not written: the record keeps 64.
TEST_F(IPv6TabTest, AnEmptyManualAddressShowsNoPrefixAndKeepsThePrintersPrefix) {
    Record record = printer(1, 1);
    setRecordText(record.prnNet31.ManualAddress, "");
    tab.fill(record);
    EXPECT_EQ(prefix.value, "");
    prefix.value = "48";
    EXPECT_EQ(collected(record).prnNet36.PrefixLength, 64);
    // The window's rule while both are empty: Apply follows the prefix field.
    EXPECT_EQ(tab.applyStateForTextEdit(kIPv6PrefixLengthControl, record), std::optional<bool>(true));
    prefix.value = "";
    EXPECT_EQ(tab.applyStateForTextEdit(kIPv6PrefixLengthControl, record), std::optional<bool>(false));
    // nullopt means that the special rule does not apply. That is so for another field, and for
    // the prefix field itself when the record passed in has a manual address, even though the
    // field on the tab is still empty.
    EXPECT_EQ(tab.applyStateForTextEdit("IPv6gateway", record), std::nullopt);
    EXPECT_EQ(tab.applyStateForTextEdit(kIPv6PrefixLengthControl, printer(1, 1)), std::nullopt);
}

TEST_F(IPv6TabTest, ANewManualAddressNeedsAPrefixLength) {
    // The printer has no manual address, so the prefix field shows empty.
    Record record = printer(1, 1);
    setRecordText(record.prnNet31.ManualAddress, "");
    tab.fill(record);
    ASSERT_EQ(prefix.value, "");
    manual.value = "2001:db8::42";
    // focused counts the times the tab asked for the focus. It is set to zero just before the
    // check, so a 1 afterwards can only come from that check.
    prefix.focused = 0;
    EXPECT_EQ(tab.check(), CheckResult::FormatError) << "an empty prefix beside a new address";
    EXPECT_EQ(prefix.focused, 1);
    prefix.value = "56";
    EXPECT_EQ(tab.check(), CheckResult::Send);
    // Address and prefix are now written together; the prefix counts because there is an address
    // beside it.
    const Record out = collected(record);
    EXPECT_EQ(recordText(out.prnNet31.ManualAddress), "2001:db8::42");
    EXPECT_EQ(out.prnNet36.PrefixLength, 56);
}

TEST_F(IPv6TabTest, DisabledIPv6WritesOnlyTheSwitchAndTheDNS) {
    const Record record = printer(0, 0);
    tab.fill(record);
    for (const NetText* field : {&manual, &prefix, &gateway, &router, &primary, &second, &domain}) {
        EXPECT_FALSE(field->enabled);
    }
    EXPECT_FALSE(dnsSwitch.enabled || dhcpSwitch.enabled);
    // Values are put into the locked fields by hand to show that collect goes by the state of the
    // IPv6 switch and does not simply write every text that differs from the printer's.
    dhcpSwitch.selectItemWithTag(0);
    manual.value = "2001:db8::99";
    prefix.value = "32";
    gateway.value = "2001:db8::98";
    primary.value = "2001:db8::97";
    const Record out = collected(record);
    EXPECT_EQ(out.prnNet36.IPV6DHCP, 1);
    EXPECT_EQ(recordText(out.prnNet31.ManualAddress), "2001:db8::5");
    EXPECT_EQ(out.prnNet36.PrefixLength, 64);
    EXPECT_EQ(recordText(out.prnNet32.Gateway), "2001:db8::1");
    // The DNS texts are the exception. The method is 0, manual, so the typed server is written
    // although IPv6 is off and its field is locked.
    EXPECT_EQ(recordText(out.prnNet37.IPv6PrimaryDNSServerManual), "2001:db8::97");
}

TEST_F(IPv6TabTest, EnablingIPv6WritesEveryEditedField) {
    const Record record = printer(0, 1);
    tab.fill(record);
    // Selecting an item in code does not call the tab, so the test calls the handler itself, as
    // the window would after a click. This order matters: the handler reads the new selection.
    ipv6Switch.selectItemWithTag(1);
    tab.ipv6SwitchChanged();
    EXPECT_EQ(applyOn, 1);
    EXPECT_TRUE(manual.enabled && gateway.enabled && dnsSwitch.enabled);
    EXPECT_FALSE(primary.enabled) << "automatic DNS stays shown only";
    // Going over to manual only unlocks the DNS texts. What stands there is still the automatic
    // ::a, and since it is not refilled, collect later writes ::a into the manual server field,
    // where the printer had ::c.
    dnsSwitch.selectItemWithTag(0);
    tab.dnsSwitchChanged();
    EXPECT_EQ(applyOn, 2);
    EXPECT_TRUE(primary.enabled);
    EXPECT_EQ(primary.value, "2001:db8::a") << "the DNS texts are not refilled";
    dhcpSwitch.selectItemWithTag(0);
    manual.value = "2001:db8::42";
    prefix.value = "56";
    gateway.value = "";
    domain.value = std::string(70, 'd');
    ASSERT_EQ(tab.check(), CheckResult::Send);
    const Record out = collected(record);
    EXPECT_EQ(out.prnNet36.IPV6, 1);
    EXPECT_EQ(out.prnNet36.IPV6DHCP, 0);
    EXPECT_EQ(recordText(out.prnNet31.ManualAddress), "2001:db8::42");
    EXPECT_EQ(out.prnNet36.PrefixLength, 56);
    // An emptied gateway is a valid edit: it passes the check and clears the stored text, which
    // then begins with a zero byte.
    EXPECT_EQ(out.prnNet32.Gateway[0], 0);
    EXPECT_EQ(out.prnNet36.IPv6DNSMethod, 0);
    EXPECT_EQ(recordText(out.prnNet37.IPv6PrimaryDNSServerManual), "2001:db8::a");
    EXPECT_EQ(recordText(out.prnNet39.IPv6DomainNameManual), std::string(58, 'd')) << "cut at the width";
}

TEST_F(IPv6TabTest, CheckRefusesAddressesThatDoNotConvert) {
    struct Case {
        NetText IPv6TabTest::*field;
        const char* text;
        bool passes;
    };
    // The refused addresses have three colons in a row, a group of five hex digits, a single colon
    // between two groups, or the IPv4 form. An empty address passes, but an empty prefix does not,
    // because the fill leaves 2001:db8::5 in the address field beside it.
    const Case cases[] = {
        {&IPv6TabTest::manual, "2001:db8::1:2", true},
        {&IPv6TabTest::manual, "2001:db8:::1", false},
        {&IPv6TabTest::manual, "12345::", false},
        {&IPv6TabTest::manual, "", true},
        {&IPv6TabTest::prefix, "0", true},
        {&IPv6TabTest::prefix, "128", true},
        {&IPv6TabTest::prefix, "129", false},
        {&IPv6TabTest::prefix, "", false},
        {&IPv6TabTest::gateway, "fe80::1", true},
        {&IPv6TabTest::gateway, "fe80:1", false},
        {&IPv6TabTest::primary, "::1", true},
        {&IPv6TabTest::primary, "1.2.3.4", false},
        {&IPv6TabTest::second, ":::", false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh fill, so exactly one field is edited and the verdict
        // belongs to it. IPv6 is on and DNS is manual; otherwise some of these fields would not be
        // judged.
        tab.fill(printer(1, 0));
        NetText& field = this->*c.field;
        field.value = c.text;
        field.focused = 0;
        EXPECT_EQ(tab.check() == CheckResult::Send, c.passes) << c.text;
        EXPECT_EQ(field.focused, c.passes ? 0 : 1) << c.text;
    }
}

TEST_F(IPv6TabTest, CheckLeavesThePrintersOwnTextsAlone) {
    Record record = printer(1, 0);
    // The printer itself holds a text that does not convert. As long as the field still shows it
    // unchanged, the check lets it pass; otherwise nobody could apply another setting on this tab.
    setRecordText(record.prnNet32.Gateway, "not an address");
    tab.fill(record);
    EXPECT_EQ(tab.check(), CheckResult::Send);
    // With IPv6 off nothing of the address part is judged.
    ipv6Switch.selectItemWithTag(0);
    manual.value = "junk";
    EXPECT_EQ(tab.check(), CheckResult::Send);
}

// ---- network 1 ----

class Network1TabTest : public ::testing::Test {
public:
    Network1TabTest()
        : tab({table, usbTimeout, networkTimeout, speed, fixedUSB, wireless, directType, ssid, password, dhcp, address,
               mask, gateway, dns, primary, domain},
              context) {
        tab.prepare();
    }

    // The DHCP addresses are in 192.168.1.x and the manual ones in 10.0.0.x, so the text shown
    // tells which set was read. The DHCP gateway is left at zero on purpose. bWifi is 1 even
    // without Wi-Fi support, because the switch and the support are separate things.
    static Record printer(bool dhcpOn, bool dnsAuto, bool wifi) {
        Record record{};
        record.NormalUse.setWiFiSupport(wifi ? 1 : 0);
        record.prnNet1.bDHCP = dhcpOn ? 1 : 0;
        fillBytes(record.prnNet1.IPAddress, 192, 168, 1, 50);
        fillBytes(record.prnNet1.SubnetMask, 255, 255, 255, 0);
        fillBytes(record.prnNet3.IPAddress1, 10, 0, 0, 7);
        fillBytes(record.prnNet3.SubnetMask1, 255, 0, 0, 0);
        fillBytes(record.prnNet3.GateWayAddr1, 10, 0, 0, 1);
        fillBytes(record.prnNet3.DNSHostName, 192, 168, 1, 1);
        fillBytes(record.prnNet3.DNSHostName1, 10, 0, 0, 53);
        setRecordText(record.prnNet2.DNSDomainName, "dhcp.example");
        setRecordText(record.prnNet4.DNSDomainName1, "manual.example");
        record.prnNet4.DNSMethod = dnsAuto ? 1 : 0;
        record.prnNet2.USBIOTimeOut = 300;
        record.prnNet2.NETIOTimeOut = 60;
        record.prnNet2.EthernetSpeed = 4;
        record.prnNet2.bWifi = 1;
        record.prnNet44.WiFiDirectType = 1;
        setRecordText(record.prnNet44.WiFiDirectSSID, "DIRECT-printer");
        setRecordText(record.prnNet23.WifiDirectPassword, "secret12");
        return record;
    }

    Record collected(const Record& from) {
        Record copy = from;
        tab.collect(copy);
        return copy;
    }

    NetTable table;
    NetPopUp usbTimeout, networkTimeout, speed, fixedUSB, wireless, directType, dhcp, dns;
    NetText ssid, password, address, mask, gateway, primary, domain;
    lumetor::testing::FakeTabContext context;
    int& applyOn = context.applyOns;
    Network1Tab tab;
};

TEST_F(Network1TabTest, InformationTable) {
    struct Case {
        std::uint8_t active;
        const char* key;
    };
    // Code 3 has no name of its own and falls back to Ethernet, the same as 0.
    const Case cases[] = {
        {0, "IDS_NET1_ETHERNET"}, {1, "IDS_NET1_WIRELESS"}, {2, "IDS_NET1_WIFIDIRECT"}, {3, "IDS_NET1_ETHERNET"}};
    for (const Case& c : cases) {
        Record record{};
        setRecordText(record.prnNet18.MachineName, "Model 9");
        setRecordText(record.prnNet19.MachineComment, "Floor 2");
        // The bytes show the format: 0x00 and 0x04 keep their leading zero, and hex letters come
        // out as capitals whatever the case in the source, giving 00-1A-2B-C3-04-FF.
        const std::uint8_t mac[6] = {0x00, 0x1a, 0x2B, 0xc3, 0x04, 0xff};
        std::memcpy(record.prnNet1.MACAddress, mac, 6);
        record.prnNet19.ActiveInterface = c.active;
        tab.fill(record);
        ASSERT_EQ(table.rows.size(), 5u);
        EXPECT_EQ(table.rows[0].itemKey, "IDS_MACHINENAME");
        EXPECT_EQ(table.rows[0].data, "Model 9");
        EXPECT_EQ(table.rows[1].data, "Floor 2");
        EXPECT_EQ(table.rows[2].itemKey, "IDS_MACADDRESS");
        EXPECT_EQ(table.rows[2].data, "00-1A-2B-C3-04-FF");
        EXPECT_EQ(table.rows[3].data, c.key);
        // The interface row carries a translation key instead of finished text, and this flag is
        // what tells the table so.
        EXPECT_TRUE(table.rows[3].dataIsKey);
        EXPECT_EQ(table.rows[4].data, "192.168.3.1") << "no Wi-Fi Direct address reported";
    }
    // A fresh record with only the Wi-Fi Direct address set: the reported address now takes the
    // place of the fixed 192.168.3.1.
    Record record{};
    setRecordText(record.prnNet19.WIFIDirectIPAddress, "192.168.49.1");
    tab.fill(record);
    EXPECT_EQ(table.rows[4].data, "192.168.49.1");
}

TEST_F(Network1TabTest, FillSelectsAndShows) {
    tab.fill(printer(false, false, true));
    EXPECT_EQ(usbTimeout.selected, 300);
    EXPECT_EQ(networkTimeout.selected, 60);
    EXPECT_EQ(speed.selected, 4);
    EXPECT_EQ(directType.selected, 1);
    EXPECT_EQ(directType.items[0].first, "2.4G");
    EXPECT_EQ(ssid.value, "DIRECT-printer");
    EXPECT_EQ(password.value, "secret12");
    EXPECT_EQ(password.kind, 26);
    EXPECT_EQ(mask.kind, 18);
    EXPECT_EQ(domain.kind, 17);
    EXPECT_TRUE(password.enabled && ssid.enabled && directType.enabled && wireless.enabled);
    EXPECT_EQ(address.value, "10.0.0.7");
    EXPECT_EQ(mask.value, "255.0.0.0");
    EXPECT_EQ(gateway.value, "10.0.0.1");
    EXPECT_TRUE(address.enabled && mask.enabled && gateway.enabled);
    EXPECT_EQ(primary.value, "10.0.0.53");
    EXPECT_EQ(domain.value, "manual.example");
    EXPECT_TRUE(primary.enabled && domain.enabled);

    // The second fill turns everything round: DHCP and automatic DNS on, Wi-Fi missing. Fields
    // opened by the first fill must be locked again and the manual addresses replaced by those
    // from DHCP.
    tab.fill(printer(true, true, false));
    EXPECT_FALSE(password.enabled || ssid.enabled || directType.enabled || wireless.enabled);
    EXPECT_EQ(password.value, "secret12") << "filled whether or not there is Wi-Fi";
    EXPECT_EQ(address.value, "192.168.1.50");
    EXPECT_EQ(gateway.value, "") << "a DHCP gateway of 0.0.0.0 is shown empty";
    EXPECT_FALSE(address.enabled || mask.enabled || gateway.enabled);
    EXPECT_EQ(primary.value, "192.168.1.1");
    EXPECT_EQ(domain.value, "dhcp.example");
    EXPECT_FALSE(primary.enabled || domain.enabled);
    EXPECT_EQ(applyOn, 0);
}

// The counterpart of the empty DHCP gateway: with DHCP off, four zero bytes are shown as they are,
// since they are a value the user can edit.
TEST_F(Network1TabTest, ZeroManualAddressesShowAsZeros) {
    Record record = printer(false, false, true);
    fillBytes(record.prnNet3.GateWayAddr1, 0, 0, 0, 0);
    tab.fill(record);
    EXPECT_EQ(gateway.value, "0.0.0.0");
}

TEST_F(Network1TabTest, SwitchesReloadThePrintersValuesForTheMode) {
    const Record record = printer(false, false, true);
    tab.fill(record);
    address.value = "10.9.9.9";
    dhcp.selectItemWithTag(1);
    tab.dhcpSwitchChanged();
    EXPECT_EQ(address.value, "192.168.1.50");
    EXPECT_FALSE(address.enabled);
    dhcp.selectItemWithTag(0);
    tab.dhcpSwitchChanged();
    EXPECT_EQ(address.value, "10.0.0.7") << "what was typed is dropped";
    EXPECT_TRUE(address.enabled);
    domain.value = "typed.example";
    dns.selectItemWithTag(1);
    tab.dnsSwitchChanged();
    EXPECT_EQ(domain.value, "dhcp.example");
    EXPECT_FALSE(domain.enabled);
    // Two changes of the DHCP switch and one of the DNS switch. Reloading the fields inside a
    // handler must not add to the count.
    EXPECT_EQ(applyOn, 3);
}

TEST_F(Network1TabTest, CollectWritesTheManualAddressesOnlyWithDHCPOff) {
    const Record record = printer(false, false, true);
    tab.fill(record);
    usbTimeout.selectItemWithTag(15);
    wireless.selectItemWithTag(0);
    address.value = "172.16.0.9";
    mask.value = "255.255.0.0";
    gateway.value = "";
    primary.value = "172.16.0.53";
    // 32 characters fill the domain field to its last byte, so no room is left for a zero byte.
    // The check below therefore compares the 32 raw bytes.
    domain.value = std::string(32, 'x');
    ssid.value = "DIRECT-new";
    ASSERT_EQ(tab.check(), CheckResult::Send);
    Record out = collected(record);
    EXPECT_EQ(out.prnNet2.USBIOTimeOut, 15);
    EXPECT_EQ(out.prnNet2.bWifi, 0);
    EXPECT_EQ(ipv4Text(out.prnNet3.IPAddress1), "172.16.0.9");
    EXPECT_EQ(ipv4Text(out.prnNet3.SubnetMask1), "255.255.0.0");
    EXPECT_EQ(ipv4Text(out.prnNet3.GateWayAddr1), "0.0.0.0") << "an empty gateway writes zeros";
    EXPECT_EQ(ipv4Text(out.prnNet3.DNSHostName1), "172.16.0.53");
    EXPECT_EQ(std::memcmp(out.prnNet4.DNSDomainName1, std::string(32, 'x').data(), 32), 0) << "no zero byte";
    EXPECT_EQ(recordText(out.prnNet44.WiFiDirectSSID), "DIRECT-new");

    domain.value = std::string(40, 'y');
    // Every collect starts from a new copy of the printer's record, so nothing is carried over
    // from the one before. The 40 characters are cut to the field's 32.
    out = collected(record);
    EXPECT_EQ(recordText(out.prnNet4.DNSDomainName1), std::string(32, 'y'));

    dhcp.selectItemWithTag(1);
    tab.dhcpSwitchChanged();
    address.value = "1.1.1.1";
    out = collected(record);
    EXPECT_EQ(out.prnNet1.bDHCP, 1);
    EXPECT_EQ(ipv4Text(out.prnNet3.IPAddress1), "10.0.0.7");
}

TEST_F(Network1TabTest, CheckRefusesPartialAddressesAndBrokenMasks) {
    struct Case {
        NetText Network1TabTest::*field;
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {&Network1TabTest::address, "10.1", false},
        {&Network1TabTest::address, "10.1.2.3", true},
        {&Network1TabTest::address, "", true},
        {&Network1TabTest::mask, "255.0.255.0", false},
        {&Network1TabTest::mask, "255.255.255.128", true},
        {&Network1TabTest::mask, "255.255", false},
        {&Network1TabTest::gateway, "10.0.0.300", false},
        {&Network1TabTest::gateway, "", true},
        {&Network1TabTest::primary, "8.8.8", false},
        {&Network1TabTest::primary, "8.8.8.8", true},
    };
    for (const Case& c : cases) {
        const Record record = printer(false, false, true);
        tab.fill(record);
        NetText& field = this->*c.field;
        field.value = c.text;
        field.focused = 0;
        EXPECT_EQ(tab.check() == CheckResult::Send, c.passes) << c.text;
        EXPECT_EQ(field.focused, c.passes ? 0 : 1) << c.text;
        if (!c.passes) {
            // Even collected without the check, a refused text writes nothing.
            const Record out = collected(record);
            // Nothing else was edited, so the whole record can be compared. Collect turns the bad
            // text down on its own and does not lean on the check having been run first.
            EXPECT_TRUE(sameBytes(out, record)) << c.text;
        }
    }
    // With DHCP on the manual fields are neither judged nor written.
    tab.fill(printer(true, true, true));
    address.value = "10.1";
    primary.value = "8.8";
    EXPECT_EQ(tab.check(), CheckResult::Send);
}

TEST_F(Network1TabTest, WiFiDirectPasswordLength) {
    struct Case {
        bool wifi;
        std::size_t length;
        bool passes;
    };
    // Eight characters is the shortest password taken, and 32 still passes. An empty one is
    // refused as well, but only when the printer has Wi-Fi; without it the length does not matter.
    const Case cases[] = {{true, 7, false}, {true, 8, true},  {true, 0, false},
                          {true, 32, true}, {false, 0, true}, {false, 7, true}};
    for (const Case& c : cases) {
        // DHCP and automatic DNS are on, so no address field is judged and the password alone
        // decides the result.
        tab.fill(printer(true, true, c.wifi));
        password.value = std::string(c.length, 'p');
        password.focused = 0;
        EXPECT_EQ(tab.check() == CheckResult::Send, c.passes) << c.wifi << " " << c.length;
        EXPECT_EQ(password.focused, c.passes ? 0 : 1);
        EXPECT_EQ(tab.isThereWiFi(), c.wifi);
    }
}

// ---- network 2 ----

class Network2TabTest : public ::testing::Test {
public:
    // This tab takes no context: none of its controls reloads other fields the way the DHCP and
    // DNS switches of network 1 do.
    Network2TabTest()
        : tab({auth, port, server, user, smtpPassword, adminAddress, community, manager, ipsec, ipsecBox}) {
        tab.prepare();
    }

    Record collected(const Record& from) {
        Record copy = from;
        tab.collect(copy);
        return copy;
    }

    NetPopUp auth, ipsec;
    StepperFieldModel port;
    NetText server, user, smtpPassword, adminAddress, community, manager;
    NetShown ipsecBox;
    Network2Tab tab;
};

TEST_F(Network2TabTest, FillAndCollect) {
    Record record{};
    record.prnNet3.SMTPAuthentication = 2;
    record.prnNet3.PortNumber = 587;
    // A full first piece of 50 with 12 more characters in the second. The first piece has no zero
    // byte, which is the sign that the text goes on.
    setRecordText(record.prnNet22.SMTPServerName, std::string(50, 's'));
    setRecordText(record.prnNet23.SMTPServerName, "tail.example");
    setRecordText(record.prnNet6.SMTPusrName, "mailer");
    setRecordText(record.prnNet7.SMTPpassWord, "pw");
    setRecordText(record.prnNet3.SMTPEmailAddress, std::string(22, 'a'));
    setRecordText(record.prnNet6.SNMPCmName, "public");
    setRecordText(record.prnNet5.ManagerIPAddr1, "10.0.0.2");
    record.prnNet36.IPSecActivated = 1;
    record.prnSystem.bAccessCode = 1;
    tab.fill(record);
    EXPECT_EQ(auth.selected, 2);
    EXPECT_EQ(port.integerValue(), 587);
    EXPECT_EQ(server.value, std::string(50, 's') + "tail.example");
    EXPECT_EQ(user.value, "mailer");
    EXPECT_EQ(smtpPassword.value, "pw");
    EXPECT_EQ(adminAddress.value, std::string(22, 'a')) << "a full first piece joined with an empty second";
    EXPECT_EQ(community.value, "public");
    EXPECT_EQ(manager.value, "10.0.0.2");
    EXPECT_TRUE(ipsecBox.shown);
    EXPECT_EQ(ipsec.selected, 1);
    EXPECT_EQ(server.kind, 24);
    EXPECT_EQ(community.kind, 14);
    EXPECT_EQ(manager.kind, 19);

    auth.selectItemWithTag(1);
    port.setIntegerValue(25);
    server.value = "smtp.example";
    user.value = std::string(40, 'u');
    // The 22 b's fill the first piece exactly, so the second must begin with the "@".
    adminAddress.value = std::string(22, 'b') + "@c.example";
    // The field is stored as 26 + 4 here: 30 characters leave "mmmm" for the second piece.
    manager.value = std::string(30, 'm');
    const Record out = collected(record);
    EXPECT_EQ(out.prnNet3.SMTPAuthentication, 1);
    EXPECT_EQ(out.prnNet3.PortNumber, 25);
    EXPECT_EQ(recordText(out.prnNet22.SMTPServerName), "smtp.example");
    EXPECT_EQ(out.prnNet23.SMTPServerName[0], 0) << "a short text clears the second piece";
    EXPECT_EQ(recordText(out.prnNet6.SMTPusrName), std::string(32, 'u'));
    EXPECT_EQ(recordText(out.prnNet17.SMTPEmailAddress), "@c.example");
    EXPECT_EQ(recordText(out.prnNet16.ManagerIPAddr2), "mmmm");
}

// The record has no access code, so the box is hidden. That only concerns what is shown: the
// switch inside it is still collected, unlike the locked fields of the other tabs.
TEST_F(Network2TabTest, TheIPsecBoxFollowsTheAccessCodeAndItsSwitchIsStillWritten) {
    Record record{};
    record.prnNet3.PortNumber = 25;
    tab.fill(record);
    EXPECT_FALSE(ipsecBox.shown);
    ipsec.selectItemWithTag(1);
    EXPECT_EQ(collected(record).prnNet36.IPSecActivated, 1);
}

TEST_F(Network2TabTest, AdministratorAddressCheck) {
    // An empty address passes, meaning that none is set. The domain needs no dot, so "a@b" is
    // taken, but a dot at its very end or a second "@" is refused.
    const std::pair<const char*, bool> cases[] = {{"", true},    {"admin@example.com", true}, {"admin", false},
                                                  {"a@b", true}, {"a@@b.c", false},           {"a@b.", false}};
    for (const auto& [text, passes] : cases) {
        Record record{};
        tab.fill(record);
        adminAddress.value = text;
        adminAddress.focused = 0;
        EXPECT_EQ(tab.check() == CheckResult::Send, passes) << text;
        EXPECT_EQ(adminAddress.focused, passes ? 0 : 1) << text;
    }
}

// ---- network 3 ----

class Network3TabTest : public ::testing::Test {
public:
    // Two groups of controls in the same order, one for each alert. The first group belongs to the
    // flags in prnNet8, the second to those in prnNet9.
    Network3TabTest()
        : tab({{name1, email1, jam1, empty1, service1, nearEmpty1, noPaper1, cover1},
               {name2, email2, jam2, empty2, service2, nearEmpty2, noPaper2, cover2}}) {
        tab.prepare();
    }

    Record collected(const Record& from) {
        Record copy = from;
        tab.collect(copy);
        return copy;
    }

    NetText name1, email1, name2, email2;
    NetCheck jam1, empty1, service1, nearEmpty1, noPaper1, cover1;
    NetCheck jam2, empty2, service2, nearEmpty2, noPaper2, cover2;
    Network3Tab tab;
};

TEST_F(Network3TabTest, EachBoxShowsAndWritesItsBit) {
    struct Case {
        NetCheck Network3TabTest::*box1;
        NetCheck Network3TabTest::*box2;
        unsigned bit;
    };
    // The bit numbers skip 0 and 6, which have no box on this tab. The order follows the bits and
    // not the order in which the controls are passed to the tab.
    const Case cases[] = {
        {&Network3TabTest::noPaper1, &Network3TabTest::noPaper2, 1},
        {&Network3TabTest::nearEmpty1, &Network3TabTest::nearEmpty2, 2},
        {&Network3TabTest::empty1, &Network3TabTest::empty2, 3},
        {&Network3TabTest::cover1, &Network3TabTest::cover2, 4},
        {&Network3TabTest::jam1, &Network3TabTest::jam2, 5},
        {&Network3TabTest::service1, &Network3TabTest::service2, 7},
    };
    for (const Case& c : cases) {
        Record record{};
        record.prnNet8.flags5 = static_cast<std::uint8_t>(1U << c.bit);
        // The second alert starts as the exact opposite of the first. For bit 3 the flags are 0x08
        // and 0xF7, so a box tied to the wrong bit or the wrong alert shows the wrong state.
        record.prnNet9.flags5 = static_cast<std::uint8_t>(~(1U << c.bit));
        tab.fill(record);
        EXPECT_TRUE((this->*c.box1).checked) << c.bit;
        EXPECT_FALSE((this->*c.box2).checked) << c.bit;
        (this->*c.box1).checked = false;
        (this->*c.box2).checked = true;
        // After both boxes are turned round, 0x08 becomes 0x00 and 0xF7 becomes 0xFF: one bit
        // changes in each byte and the other seven stay.
        const Record out = collected(record);
        EXPECT_EQ(out.prnNet8.flags5, 0) << c.bit;
        EXPECT_EQ(out.prnNet9.flags5, 0xFF) << c.bit;
    }
}

TEST_F(Network3TabTest, ClearingEveryBoxKeepsLowPaperAndOffline) {
    Record record{};
    record.prnNet8.flags5 = 0xFF;
    record.prnNet9.flags5 = 0x00;
    tab.fill(record);
    for (NetCheck* box : {&jam1, &empty1, &service1, &nearEmpty1, &noPaper1, &cover1}) box->checked = false;
    for (NetCheck* box : {&jam2, &empty2, &service2, &nearEmpty2, &noPaper2, &cover2}) box->checked = true;
    // The six boxes cover 0xBE, bits 1 to 5 and 7. Clearing them in 0xFF leaves 0x41, and setting
    // them in 0x00 gives 0xBE, so collect has to change single bits and must not write the byte
    // afresh.
    const Record out = collected(record);
    EXPECT_EQ(out.prnNet8.flags5, 0x41) << "bits 0 and 6 kept";
    EXPECT_EQ(out.prnNet9.flags5, 0xBE) << "bits 0 and 6 still clear";
}

TEST_F(Network3TabTest, NamesAndAddresses) {
    Record record{};
    setRecordText(record.prnNet8.DisplayName1, "Desk");
    setRecordText(record.prnNet8.AlertEmail1, std::string(20, 'e'));
    setRecordText(record.prnNet10.AlertEmail1, "@x.example");
    tab.fill(record);
    EXPECT_EQ(name1.value, "Desk");
    EXPECT_EQ(email1.value, std::string(20, 'e') + "@x.example");
    EXPECT_EQ(name1.kind, 8);
    EXPECT_EQ(email2.kind, 9);
    const std::string twentyOne = std::string(19, 'f') + "@g";  // 21 characters
    // A short address replaces one that ran over both pieces. If only the first piece were
    // written, "@x.example" would stay behind in prnNet10.
    email1.value = "a@b.example";
    email2.value = twentyOne;
    // One character more than the display name holds, so the last one is cut off.
    name2.value = std::string(33, 'n');
    const Record out = collected(record);
    EXPECT_EQ(recordText(out.prnNet8.AlertEmail1), "a@b.example");
    EXPECT_EQ(out.prnNet10.AlertEmail1[0], 0) << "the old continuation is cleared";
    EXPECT_EQ(recordText(out.prnNet9.AlertEmail2), twentyOne.substr(0, 20));
    EXPECT_EQ(recordText(out.prnNet11.AlertEmail2), "g") << "the 21st character starts the second piece";
    EXPECT_EQ(recordText(out.prnNet9.DisplayName2), std::string(32, 'n'));
}

TEST_F(Network3TabTest, BothAddressesAreCheckedAndTheLastBadOneHasTheFocus) {
    struct Case {
        const char* first;
        const char* second;
        bool passes;
        int focused1;
        int focused2;
    };
    const Case cases[] = {
        {"", "", true, 0, 0},          {"a@b.c", "d@e.f", true, 0, 0}, {"bad", "d@e.f", false, 1, 0},
        {"a@b.c", "bad", false, 0, 1}, {"bad", "bad", false, 1, 1},
    };
    // Both addresses are looked at even when the first is bad. With "bad" twice each field is
    // asked to take the focus once, the second after the first, so the cursor ends in alert 2.
    for (const Case& c : cases) {
        tab.fill(Record{});
        email1.value = c.first;
        email2.value = c.second;
        email1.focused = email2.focused = 0;
        EXPECT_EQ(tab.check() == CheckResult::Send, c.passes) << c.first << " " << c.second;
        EXPECT_EQ(email1.focused, c.focused1);
        EXPECT_EQ(email2.focused, c.focused2) << "the focus moves on to alert 2";
    }
}

// ---- every tab: no edit, no change ----

TEST(NetworkTabs, FillThenCollectWithoutAnEditLeavesTheRecordAsItWas) {
    // One pool of controls serves all four tabs. p[0] is both the IPv6 switch and the IPsec
    // switch, which works because a tab is prepared, filled and collected before the next tab uses
    // the pool.
    NetPopUp p[12];
    NetText t[30];
    NetCheck b[12];
    NetShown shown;
    NetTable table;
    StepperFieldModel port;
    lumetor::testing::FakeTabContext context;
    IPv6Tab ipv6({p[0], p[1], t[0], t[1], t[2], t[3], t[4], t[5], t[6], p[2], t[7], t[8], t[9]}, context);
    Network1Tab network1(
        {table, p[3], p[4], p[5], p[6], p[7], p[8], t[10], t[11], p[9], t[12], t[13], t[14], p[10], t[15], t[16]},
        context);
    Network2Tab network2({p[11], port, t[17], t[18], t[19], t[20], t[21], t[22], p[0], shown});
    Network3Tab network3(
        {{t[23], t[24], b[0], b[1], b[2], b[3], b[4], b[5]}, {t[25], t[26], b[6], b[7], b[8], b[9], b[10], b[11]}});
    for (SettingsTab* tab : std::initializer_list<SettingsTab*>{&ipv6, &network1, &network2, &network3}) {
        // The two expressions on the seed run through all four states of a pair of switches in any
        // four seeds in a row: seed 1 gives 1 and 0, seed 2 gives 0 and 1, seed 3 gives 1 and 1,
        // seed 4 gives 0 and 0. Twenty seeds meet each pair five times, with other data around it.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            Record printer = busyRecord(seed);
            // Codes the pop-ups have items for, in either state of each switch.
            printer.prnNet36.IPV6 = seed % 2;
            printer.prnNet36.IPv6DNSMethod = (seed / 2) % 2;
            printer.prnNet1.bDHCP = seed % 2;
            printer.prnNet4.DNSMethod = (seed / 2) % 2;
            printer.prnNet2.USBIOTimeOut = 60;
            // prepare is called again in every round on the same controls, so repeating it must
            // not disturb the fill that follows.
            tab->prepare();
            tab->fill(printer);
            Record copy = printer;
            // Collect runs on a copy that already equals the printer's record. Any difference
            // afterwards is therefore something collect wrote without an edit, for example a text
            // cut short, bytes cleared behind a zero, or a flag without a box.
            tab->collect(copy);
            EXPECT_TRUE(sameBytes(copy, printer)) << "seed " << seed;
        }
    }
}

}  // namespace
