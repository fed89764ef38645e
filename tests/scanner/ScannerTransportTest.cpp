/*
 * Runs the scanner transport against plain loopback sockets and an emulated scanner, checking what
 * its calls return when data is late, stale, from a stranger or cut off. The transport keeps its
 * link in process-wide state, not in an object, so each test that opens a link also closes it for
 * the next one. The tests that exchange data share one port and differ in their loopback address.
 * A successful read or query returns its byte count, and a wait that runs out returns 0.
 */
#include "ScannerAddress.h"
#include "ScannerNetwork.h"
#include "ScannerPeer.h"
#include "ScannerShared.h"
#include "LoopbackSockets.h"
#include "ScannerTestSupport.h"
#include "ScannerTransport.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace lumetor::scan {
namespace {

using lumetor::testing::boundUdpSocket;
using lumetor::testing::listeningTcpSocket;
using lumetor::testing::quickTransportWaits;

constexpr uint16_t kTestPort = 53550;

// -1 stands for no socket, since 0 is a valid descriptor that a close could hit by mistake.
// Closing with nothing open still reports 1. The first two checks hold only if no earlier test in
// the process left a link open.
TEST(ScannerTransport, FirstCloseClosesNothing) {
    EXPECT_EQ(forward_sock, -1);
    EXPECT_EQ(reverse_sock, -1);
    EXPECT_EQ(Scanner_CloseDriver(), 1);
    EXPECT_EQ(forward_sock, -1);
    EXPECT_EQ(reverse_sock, -1);
}

TEST(ScannerTransport, AddressFormsAreNumericOnly) {
    std::string host, scope;
    splitScannerScope("fe80::1%lo", host, scope);
    EXPECT_EQ(host, "fe80::1");
    EXPECT_EQ(scope, "lo");

    // A link-local address means nothing without its interface, so the interface name has to end
    // up as an index in the socket address.
    const auto scoped = makeScannerSocketAddress("fe80::1", kTestPort, "lo");
    ASSERT_TRUE(scoped);
    EXPECT_TRUE(scoped->isIPv6);
    EXPECT_EQ(reinterpret_cast<const sockaddr_in6&>(scoped->storage).sin6_scope_id, if_nametoindex("lo"));

    const auto shortened = makeScannerSocketAddress("127.1", kTestPort, {});
    ASSERT_TRUE(shortened);
    EXPECT_EQ(ntohl(reinterpret_cast<const sockaddr_in&>(shortened->storage).sin_addr.s_addr), 0x7F000001u);

    // An unknown interface, a host name and a malformed number are each refused. The name
    // localhost would succeed if a lookup were made.
    EXPECT_FALSE(makeScannerSocketAddress("fe80::1", kTestPort, "no-such-interface0"));
    EXPECT_FALSE(makeScannerSocketAddress("localhost", kTestPort, {}));
    EXPECT_FALSE(makeScannerSocketAddress("fe80::zz", kTestPort, {}));
}

TEST(ScannerTransport, USBAddressNeedsTwoCommasAndAMatchingDevice) {
    // The first address lacks the serial number after a second comma. The second is well formed
    // but matches no device. Both give 0, and the read after them finds no link and also returns
    // 0.
    EXPECT_EQ(Scanner_OpenDriver("usb:1234,5678", kTestPort, nullptr, false), 0);
    EXPECT_EQ(Scanner_OpenDriver("usb:1234,5678,NO-SUCH-SERIAL", kTestPort, nullptr, false), 0);
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 4, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Scanner_CloseDriver(), 1);
}

// A link the driver opened to a TCP listener of the test's own, with the
// connection the listener accepted for it.
class ScannerTransportLink : public ::testing::Test {
protected:
    void openLinkTo(const char* address) {
        setScannerTransportWaits(quickTransportWaits());
        server_ = listeningTcpSocket(address, kTestPort);
        ASSERT_GE(server_, 0);
        // This works on a single thread because the kernel completes the connection from the
        // listen queue before accept is called.
        ASSERT_EQ(Scanner_OpenDriver(address, kTestPort, nullptr, false), 1);
        conn_ = accept(server_, nullptr, nullptr);
        ASSERT_GE(conn_, 0);
    }
    void closeScannerSide() {
        close(conn_);
        // Without this reset, TearDown would close the same number again, which by then may belong
        // to another descriptor.
        conn_ = -1;
    }
    // Only the listener's side is released here; the tests close the driver's side themselves.
    void TearDown() override {
        if (conn_ >= 0) close(conn_);
        if (server_ >= 0) close(server_);
    }

    int server_ = -1;
    int conn_ = -1;
};

TEST_F(ScannerTransportLink, TimedOutReadKeepsItsBytesAndAClosedPeerEndsTheLink) {
    ASSERT_NO_FATAL_FAILURE(openLinkTo("127.0.3.50"));

    const uint8_t first[] = {1, 2, 3, 4, 5};
    const uint8_t second[] = {6, 7, 8, 9, 10};
    // Half of the ten bytes arrive, so the first read waits in vain for the rest and returns 0.
    // The second read must deliver all ten in order, starting with those that were there before
    // the timeout.
    ASSERT_EQ(send(conn_, first, sizeof first, 0), 5);
    uint8_t buffer[10] = {};
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 10, 0, buffer, nullptr), 0);
    ASSERT_EQ(send(conn_, second, sizeof second, 0), 5);
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 10, 0, buffer, nullptr), 10);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Scanner_DeviceIOControl(2, 0, 10, 0, buffer, nullptr), 0);

    // Long read waits from here on, so that a read that waited for one stands
    // out clearly from one that ended at once, however loaded the machine.
    ScannerTransportWaits longReads = quickTransportWaits();
    longReads.tcpRead = std::chrono::seconds(5);
    longReads.tcpReadLong = std::chrono::seconds(5);
    setScannerTransportWaits(longReads);
    closeScannerSide();
    const auto before = std::chrono::steady_clock::now();
    // After the peer has closed, the plain read returns 0 and the long read -1. The time limit
    // covers both together, so it fails if either one sits out its five seconds.
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 10, 0, buffer, nullptr), 0);
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_LONG_FROM_SCANNER, 0, 10, 0, buffer, nullptr), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, longReads.tcpRead);
    // The lost state outlasts the failed reads and is cleared by closing the driver.
    EXPECT_TRUE(Scanner_IsLinkLost());
    EXPECT_EQ(Scanner_CloseDriver(), 1);
    EXPECT_FALSE(Scanner_IsLinkLost());
}

// Two commands in a row (set parameters, then start) must not wait on the
// scanner's delayed acknowledgement of the first.
TEST_F(ScannerTransportLink, TheConnectionSendsEachCommandAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openLinkTo("127.0.3.55"));
    // Starts at 0, so that a nonzero value can only have come from the socket itself.
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(getsockopt(forward_sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);
    EXPECT_EQ(Scanner_CloseDriver(), 1);
}

TEST_F(ScannerTransportLink, DrainDiscardsUntilTheScannerIsQuiet) {
    ASSERT_NO_FATAL_FAILURE(openLinkTo("127.0.3.54"));
    const std::vector<uint8_t> stale(3000, 0xEE);
    ASSERT_EQ(send(conn_, stale.data(), stale.size(), 0), 3000);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Scanner_DeviceIOControl(CM_DRAIN_SCANNER_DATA, 0, 0, 0, nullptr, nullptr), 0);
    // The drain cannot know that the 3000 bytes were the last, so it ends only after a full quiet
    // period. It therefore takes at least that long, even when the data is there at once.
    EXPECT_GE(std::chrono::steady_clock::now() - before, quickTransportWaits().tcpDrainQuiet);

    const uint8_t fresh[4] = {1, 2, 3, 4};
    ASSERT_EQ(send(conn_, fresh, sizeof fresh, 0), 4);
    uint8_t got[4] = {};
    // One stale byte left behind would show up here as 0xEE ahead of the fresh data.
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 4, 0, got, nullptr), 4);
    EXPECT_EQ(std::memcmp(got, fresh, 4), 0);
    Scanner_CloseDriver();
}

TEST(ScannerTransport, InformationReplyFromAnotherAddressIsNotTaken) {
    // The answerer thread pauses between its two datagrams; the reply wait
    // leaves it ample room.
    ScannerTransportWaits waits = quickTransportWaits();
    waits.udpReply = std::chrono::seconds(3);
    setScannerTransportWaits(waits);
    const int scanner = boundUdpSocket("127.0.3.51", kTestPort);
    // Port 0 lets the kernel choose a port. What matters is the other source address on its
    // datagrams.
    const int stranger = boundUdpSocket("127.0.3.52", 0);
    ASSERT_GE(scanner, 0);
    ASSERT_GE(stranger, 0);
    // With true as the last argument the driver opens a datagram link for information queries;
    // openLinkTo passes false and gets a TCP connection.
    ASSERT_EQ(Scanner_OpenDriver("127.0.3.51", kTestPort, nullptr, true), 1);

    std::thread answerer([&] {
        uint8_t query[12];
        sockaddr_in client{};
        socklen_t length = sizeof client;
        pollfd p{scanner, POLLIN, 0};
        // The limit lets the thread finish, and the join below return, even if no query arrives.
        if (poll(&p, 1, 2000) <= 0) return;
        recvfrom(scanner, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&client), &length);
        // The foreign datagram goes first and is five bytes long, the scanner's own seven. A
        // transport that took whichever came first would return 5, not 7.
        const uint8_t foreign[] = {'N', 'E', 'T', 'D', 0x20};
        sendto(stranger, foreign, sizeof foreign, 0, reinterpret_cast<sockaddr*>(&client), length);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint8_t own[] = {'O', 'W', 'N', '!', 0x20, 0, 0};
        sendto(scanner, own, sizeof own, 0, reinterpret_cast<sockaddr*>(&client), length);
    });
    const uint8_t query[12] = {'N', 'E', 'T', 'D', 0x10};
    uint8_t reply[80] = {};
    EXPECT_EQ(Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, sizeof reply, sizeof query, reply, query), 7);
    EXPECT_EQ(std::memcmp(reply, "OWN!", 4), 0);
    answerer.join();

    // Nothing at all from the scanner: no reply, after the reply wait.
    setScannerTransportWaits(quickTransportWaits());
    // The scanner's socket is still bound but nobody answers on it any more. The shorter waits
    // keep this silence from costing three seconds.
    EXPECT_EQ(Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, sizeof reply, sizeof query, reply, query), 0);
    Scanner_CloseDriver();
    close(scanner);
    close(stranger);
}

TEST(ScannerTransport, EmulatorTellsTheSearchProbeFromTheInformationQuery) {
    setScannerTransportWaits(quickTransportWaits());
    lumetor::emulator::ScannerPeer peer;
    peer.setSearchReply("MFG:Orvan;MODEL:Orvan MFP;");
    ASSERT_TRUE(peer.start("127.0.3.53"));
    ASSERT_EQ(Scanner_OpenDriver("127.0.3.53", kTestPort, nullptr, true), 1);

    // Probe and query have the same length and the same first four bytes; the byte at offset 4
    // tells them apart, 0x20 here and 0x10 in the query.
    const uint8_t probe[12] = {'N', 'E', 'T', 'D', 0x20};
    char text[1024] = {};
    const int64_t got = Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, sizeof text, sizeof probe, text, probe);
    // A negative result would turn into a huge length when converted to size_t, so anything not
    // above 0 becomes an empty string.
    EXPECT_EQ(std::string(text, got > 0 ? size_t(got) : 0), "MFG:Orvan;MODEL:Orvan MFP;");

    const auto query = encodeInfoQuery(reinterpret_cast<const uint8_t*>("NETD"), 1234);
    uint8_t reply[80] = {};
    EXPECT_EQ(Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, sizeof reply, query.size(), reply, query.data()), 80);
    EXPECT_EQ(reply[4], 0x20);
    // The emulator logs the query as a command but only counts the probe, so the log holds a
    // single entry.
    EXPECT_EQ(peer.commandWords(), (std::vector<uint32_t>{lumetor::emulator::kLoggedInfoQuery}));
    EXPECT_EQ(peer.searchProbesAnswered(), 1);
    Scanner_CloseDriver();
}

}  // namespace
}  // namespace lumetor::scan
