/*
 * Checks the parts of the printer search that need no network: building the probe, reading a reply
 * and collecting the results. The tests follow the path of a reply, from its model text through
 * the subnet filter and the address text to the collector, which drops repeats and orders the
 * list. Socket addresses are built by hand by small helpers, so no datagram is sent.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "DiscoverPrinters.h"
#include "DiscoveredPrinterPrinting.h"
#include "DiscoveryProtocol.h"

using lumetor::discovery::DiscoveredPrinter;
using lumetor::discovery::DiscoverPrinters;

namespace {

using namespace lumetor::discovery;

// Passes the length explicitly, so zero bytes inside the text reach the parser as well.
std::optional<std::string> model(const std::string& text) {
    return modelFromReply(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(DiscoveryProbe, CarriesTheNetworkIdAndTheSearchCommand) {
    const auto probe = makeDiscoveryProbe("ORVN-extra");
    ASSERT_TRUE(probe);
    // Only the first four characters of the id are used. Byte 4 holds the command 0x20 and zeros
    // fill the probe up to 12 bytes; runSearchResponder ignores datagrams of another length or
    // command.
    const DiscoveryProbe expected{'O', 'R', 'V', 'N', 0x20, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(*probe, expected);
    EXPECT_FALSE(makeDiscoveryProbe("ORV")) << "an id needs four bytes";
}

TEST(DiscoveryReply, ModelIsTakenFromTheLastModelToken) {
    struct Row {
        std::string reply;
        std::optional<std::string> model;
    };
    // The row with zero padding gives its length because a string built from the bare literal
    // would end at the first zero: 6 bytes of tag, 6 of model and 4 zeros make 16. An empty model
    // after the tag is a result of its own, distinct from nullopt.
    const Row rows[] = {
        {"NAME:x;MODEL:LM 525SFNw;IP:y", "LM 525SFNw"},
        {"MODEL:LM 525;NAME:x;MODEL:LM 600", "LM 600"},
        {"MODEL:LM 525", "LM 525"},
        {"NAME:x;IP:y", std::nullopt},
        {"MODEL", std::nullopt},                              // shorter than six bytes
        {"name:x;model:LM 525", std::nullopt},                // the tag is case-sensitive
        {"NAME:x; MODEL:LM 525", std::nullopt},               // the token must begin with it
        {std::string("MODEL:LM 525\0\0\0\0", 16), "LM 525"},  // zero padding ends the text
        {"MODEL:" + std::string(71, 'm'), std::string(71, 'm')},
        {"MODEL:" + std::string(72, 'm'), std::nullopt},  // longer than a printer reports
        {"MODEL:", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(model(row.reply), row.model) << row.reply;
}

TEST(DiscoveryReply, IsReadByItsLengthOnly) {
    // No zero byte inside the buffer: the parser must stop at the length.
    char buffer[32];
    // With 'x' behind the 12 valid bytes, a parser that reads too far would return a model longer
    // than "LM 525".
    std::memset(buffer, 'x', sizeof buffer);
    std::memcpy(buffer, "MODEL:LM 525", 12);
    EXPECT_EQ(modelFromReply(reinterpret_cast<const uint8_t*>(buffer), 12), "LM 525");
    EXPECT_FALSE(modelFromReply(nullptr, 12));
}

in_addr ip(const char* text) {
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a;
}

TEST(DiscoveryReply, SubnetFilter) {
    struct Row {
        const char* sender;
        const char* own;
        const char* mask;
        bool inside;
    };
    const Row rows[] = {
        {"192.0.2.30", "192.0.2.5", "255.255.255.0", true},     {"192.0.3.30", "192.0.2.5", "255.255.255.0", false},
        {"192.0.2.200", "192.0.2.5", "255.255.255.128", false}, {"192.0.2.100", "192.0.2.5", "255.255.255.128", true},
        {"198.51.100.7", "192.0.2.5", "0.0.0.0", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isInSubnet(ip(row.sender), ip(row.own), ip(row.mask)), row.inside) << row.sender;
}

// Leaves the scope id at zero, so an interface name in the result can come only from the second
// argument.
sockaddr_storage sender6(const char* text) {
    sockaddr_storage s{};
    auto& in6 = reinterpret_cast<sockaddr_in6&>(s);
    in6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &in6.sin6_addr);
    return s;
}

// Only the link-local address gets the interface appended; the global IPv6 and the IPv4 address
// stay bare. IPv6 text comes back in lower case, and a family other than these two gives nullopt.
TEST(DiscoveryReply, AddressText) {
    EXPECT_EQ(replyAddressText(sender6("FE80::1:2"), "enp3s0"), "fe80::1:2%enp3s0");
    EXPECT_EQ(replyAddressText(sender6("2001:DB8::5"), "enp3s0"), "2001:db8::5");
    sockaddr_storage s4{};
    auto& in4 = reinterpret_cast<sockaddr_in&>(s4);
    in4.sin_family = AF_INET;
    in4.sin_addr = ip("192.0.2.30");
    EXPECT_EQ(replyAddressText(s4, "eth0"), "192.0.2.30");
    sockaddr_storage other{};
    other.ss_family = AF_UNIX;
    EXPECT_FALSE(replyAddressText(other, "eth0"));
}

// The collector counts unsupported printers too, hence a size of 4 with three listed. The refused
// second reply from .30 leaves its model at P1.
TEST(ReplyCollector, DropsRepeatedAddressesAndListsSupportedLatestFirst) {
    ReplyCollector replies;
    EXPECT_TRUE(replies.add("192.0.2.30", "P1"));
    EXPECT_TRUE(replies.add("192.0.2.31", "Other"));
    EXPECT_TRUE(replies.add("192.0.2.32", "P2"));
    EXPECT_FALSE(replies.add("192.0.2.30", "P3")) << "a second reply from one address is ignored";
    EXPECT_TRUE(replies.add("192.0.2.33", "P3"));
    EXPECT_EQ(replies.size(), 4u);
    const std::vector<DiscoveredPrinter> expected{{"192.0.2.33", "P3"}, {"192.0.2.32", "P2"}, {"192.0.2.30", "P1"}};
    EXPECT_EQ(replies.supportedLatestFirst({"P1", "P2", "P3"}), expected);
    EXPECT_TRUE(replies.supportedLatestFirst({}).empty());
    EXPECT_TRUE(replies.supportedLatestFirst({"p1"}).empty()) << "models match exactly";
}

// No search has run, so the list is empty and even index 0 lies outside it.
TEST(DiscoverPrinters, AddressByIndexOutsideTheListIsEmpty) {
    lumetor::discovery::DiscoverPrinters search;
    EXPECT_EQ(search.printerIPAddressWithIndex(-1), "");
    EXPECT_EQ(search.printerIPAddressWithIndex(0), "");
}

}  // namespace
