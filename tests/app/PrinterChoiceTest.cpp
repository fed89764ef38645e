/*
 * Checks the decisions about which printer to connect to and what to remember, along with the
 * lookups for control texts and the refresh list. planReconnect turns a stored printer into an
 * action with a URI, an address and a name; it gets its resolver as an argument, so the tests pass
 * a fixed table. The parameterized suites split its cases by what is stored: mixed outcomes, the
 * network marker, and a USB type with a network URI. The remaining tests call single functions
 * with rows of input and expected output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>

#include "ControlTexts.h"
#include "PrinterChoice.h"

namespace {

using namespace lumetor::app;
using Action = ReconnectPlan::Action;

// An address with colons goes into brackets, which keep its colons apart from a port's; an
// interface suffix such as %en1 stays inside them unescaped. An empty address still gives the bare
// scheme.
TEST(PrinterChoice, DeviceURIOfAnAddress) {
    const std::pair<const char*, const char*> rows[] = {
        {"192.168.0.20", "lpd://192.168.0.20"},
        {"fe80::1%en1", "lpd://[fe80::1%en1]"},
        {"fe80::1%enp3s0", "lpd://[fe80::1%enp3s0]"},
        {"2001:db8::5", "lpd://[2001:db8::5]"},
        {"", "lpd://"},
    };
    for (auto [address, uri] : rows) EXPECT_EQ(lpdURIForAddress(address), uri) << address;
}

TEST(PrinterChoice, HostOfAURI) {
    const std::pair<const char*, const char*> rows[] = {
        {"ipp://printer.example:631/ipp/print", "printer.example"},
        {"lpd://192.0.2.7/queue", "192.0.2.7"},
        {"socket://192.0.2.7:9100", "192.0.2.7"},
        {"ipp://[fe80::1%eth0]:631/q", "fe80::1%eth0"},
        {"ipp://user@192.0.2.8/q", "192.0.2.8"},
        {"lpd://", ""},
    };
    for (auto [uri, host] : rows) EXPECT_EQ(hostOfURI(uri), host) << uri;
}

struct ReconnectCase {
    const char* what;
    StoredPrinter stored;
    Action action;
    std::string uri;
    std::string address;
    std::string nameOfLastPrinter;
};

// GoogleTest finds this overload through the argument's namespace and prints the description of a
// failing case instead of its raw bytes.
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.what; }

class Reconnect : public ::testing::TestWithParam<ReconnectCase> {};

// Only the names below resolve, so no test depends on the host's resolver.
std::optional<std::string> fakeResolver(const std::string& host) {
    static const std::map<std::string, std::string> known{{"printer.example", "192.0.2.9"}, {"192.0.2.7", "192.0.2.7"}};
    // A colon marks an IPv6 literal, which comes back unchanged with its interface suffix and
    // needs no table row.
    if (host.find(':') != std::string::npos) return host;
    auto it = known.find(host);
    if (it == known.end()) return std::nullopt;
    return it->second;
}

TEST_P(Reconnect, DecidesFromTheStoredPrinter) {
    const ReconnectCase& c = GetParam();
    const ReconnectPlan plan = planReconnect(c.stored, "192.0.2.1", fakeResolver);
    EXPECT_EQ(plan.action, c.action);
    // For the startup panel only the action counts, so the empty strings in those rows are not
    // compared.
    if (c.action == Action::ShowStartupPanel) return;
    EXPECT_EQ(plan.uri, c.uri);
    EXPECT_EQ(plan.address, c.address);
    EXPECT_EQ(plan.nameOfLastPrinter, c.nameOfLastPrinter);
}

// A NETWORK entry connects only under the marker name, so "Office" leads to the startup panel
// despite its address. A USB entry with a name but an empty or dnssd address gives ShowNoAnswer
// with an empty URI, and keeps its name.
const ReconnectCase kReconnectCases[] = {
    {"nothing stored", {"", "", ""}, Action::ShowStartupPanel, "", "", ""},
    {"a type without a name", {"", "USB", "usb:1,2,X"}, Action::ShowStartupPanel, "", "", ""},
    {"a named network queue", {"Office", "NETWORK", "10.0.0.5"}, Action::ShowStartupPanel, "", "", ""},
    {"USB", {"LM 525", "USB", "usb:1234,565,E123"}, Action::ConnectUSB, "usb:1234,565,E123", "192.0.2.1", "LM 525"},
    {"an empty URI", {"LM 525", "USB", ""}, Action::ShowNoAnswer, "", "192.0.2.1", "LM 525"},
    {"a service name",
     {"LM 525", "USB", "dnssd://LM%20525._ipp._tcp.local."},
     Action::ShowNoAnswer,
     "",
     "192.0.2.1",
     "LM 525"},
};

INSTANTIATE_TEST_SUITE_P(StoredPrinters, Reconnect, ::testing::ValuesIn(kReconnectCases));

// A printer that connects over the network: the stored address, and the URI,
// address and name of the plan.
struct NetworkCase {
    const char* what;
    const char* storedAddress;
    const char* uri;
    const char* address;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.what; }

// Under the network marker the stored address is also the name it is shown by.
class MarkerReconnect : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(MarkerReconnect, ConnectsToTheStoredAddress) {
    const NetworkCase& c = GetParam();
    const ReconnectPlan plan =
        planReconnect({"__IPPrinter__VELMOR__", "NETWORK", c.storedAddress}, "192.0.2.1", fakeResolver);
    EXPECT_EQ(plan.action, Action::ConnectNetwork);
    EXPECT_EQ(plan.uri, c.uri);
    EXPECT_EQ(plan.address, c.address);
    EXPECT_EQ(plan.nameOfLastPrinter, c.storedAddress);
}

INSTANTIATE_TEST_SUITE_P(StoredPrinters, MarkerReconnect,
                         ::testing::Values(NetworkCase{"IPv4", "10.0.0.5", "lpd://10.0.0.5", "10.0.0.5"},
                                           NetworkCase{"IPv6", "fe80::1%eth0", "lpd://[fe80::1%eth0]",
                                                       "fe80::1%eth0"}));

// A printer stored as USB whose address is a network URI connects over the
// network to the URI's host, resolved, and keeps the stored name.
class UsbTypeReconnect : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(UsbTypeReconnect, ConnectsOverTheNetworkToTheURIsHost) {
    const NetworkCase& c = GetParam();
    const ReconnectPlan plan = planReconnect({"LM 525", "USB", c.storedAddress}, "192.0.2.1", fakeResolver);
    EXPECT_EQ(plan.action, Action::ConnectNetwork);
    EXPECT_EQ(plan.uri, c.uri);
    EXPECT_EQ(plan.address, c.address);
    EXPECT_EQ(plan.nameOfLastPrinter, "LM 525");
}

const NetworkCase kUsbTypeNetworkURIs[] = {
    {"an lpd URI", "lpd://192.0.2.7/q", "lpd://192.0.2.7", "192.0.2.7"},
    {"an ipp URI by name", "ipp://printer.example:631/q", "lpd://192.0.2.9", "192.0.2.9"},
    {"a host that is not found keeps the address", "ipp://unknown.example/q", "lpd://192.0.2.1", "192.0.2.1"},
    {"an IPv6 socket URI", "socket://[fe80::9%eth1]:9100", "lpd://[fe80::9%eth1]", "fe80::9%eth1"},
};

INSTANTIATE_TEST_SUITE_P(StoredPrinters, UsbTypeReconnect, ::testing::ValuesIn(kUsbTypeNetworkURIs));

// A network link is stored under the marker with its address; a USB link under the chosen name
// with its URI. Without a chosen name, a USB link yields nothing to store.
TEST(PrinterChoice, WhatIsStoredAfterASuccessfulLink) {
    const auto network = printerToStore(true, "192.0.2.20", std::nullopt, "");
    ASSERT_TRUE(network);
    EXPECT_EQ(network->name, "__IPPrinter__VELMOR__");
    EXPECT_EQ(network->type, "NETWORK");
    EXPECT_EQ(network->address, "192.0.2.20");
    const auto usb = printerToStore(false, "", std::string("LM 525 #2"), "usb:1,2,B");
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->name, "LM 525 #2");
    EXPECT_EQ(usb->type, "USB");
    EXPECT_EQ(usb->address, "usb:1,2,B");
    EXPECT_FALSE(printerToStore(false, "", std::nullopt, "usb:1,2,B")) << "a reconnect changes nothing";
}

// Only an IPv6 address without an interface needs the probe. A lone trailing percent sign counts
// as no interface and is dropped, and FE80::1 comes back in lower case.
TEST(PrinterChoice, TypedAddress) {
    struct Row {
        const char* typed;
        const char* address;
        bool probe;
    };
    const Row rows[] = {
        {"192.168.0.20", "192.168.0.20", false}, {"FE80::1", "fe80::1", true},
        {"fe80::1%en0", "fe80::1%en0", false},   {"fe80::1%enp3s0", "fe80::1%enp3s0", false},
        {"fe80::1%", "fe80::1", true},           {"", "", false},
    };
    for (const Row& r : rows) {
        const TypedAddress typed = readTypedAddress(r.typed);
        EXPECT_EQ(typed.address, r.address) << r.typed;
        EXPECT_EQ(typed.needsInterfaceProbe, r.probe) << r.typed;
    }
    EXPECT_EQ(withInterface("fe80::1", std::string("en1")), "fe80::1%en1");
    EXPECT_EQ(withInterface("fe80::1", std::nullopt), "fe80::1");
}

// Tag 100 occurs twice and the earlier row wins. Tag 0 gives an empty key even though the table
// has a row for it.
TEST(ControlTexts, TheFirstRowOfATagGivesItsKey) {
    const ControlTextTable table{{100, "IDOK"}, {101, "IDC_BTN_CANCEL"}, {100, "IDS_LATER"}, {0, "IDS_ZERO"}};
    const std::pair<int64_t, const char*> rows[] = {{100, "IDOK"}, {101, "IDC_BTN_CANCEL"}, {7, ""}, {0, ""}, {-1, ""}};
    for (auto [tag, key] : rows) EXPECT_EQ(keyForTag(table, tag), key) << tag;
}

// Items count from 0 and intervals from 1, so interval 3 is item 2. A fraction is cut off, not
// rounded: 3.7 is item 2 as well.
TEST(ControlTexts, RefreshList) {
    EXPECT_EQ(refreshItemForInterval(0), -1) << "nothing stored selects nothing";
    EXPECT_EQ(refreshItemForInterval(3), 2);
    EXPECT_EQ(refreshItemForInterval(3.7), 2);
    EXPECT_EQ(refreshItemForInterval(9), -1);
    // Converting a NaN or a double beyond the integer's range is undefined in C++, so these values
    // must be caught before any cast. They select no item, and choosing item 1 then stores 2.
    for (double stored : {1e300, -1e300, double(HUGE_VAL), double(NAN)}) {
        EXPECT_EQ(refreshItemForInterval(stored), -1) << stored;
        EXPECT_EQ(intervalForChosenItem(1, stored), 2) << stored;
    }
    EXPECT_EQ(intervalForChosenItem(2, 3), std::nullopt) << "the item in force stores nothing";
    EXPECT_EQ(intervalForChosenItem(0, 3), 1);
    EXPECT_EQ(intervalForChosenItem(4, 0), 5);
    EXPECT_EQ(intervalForChosenItem(-1, 3), std::nullopt);
}

}  // namespace
