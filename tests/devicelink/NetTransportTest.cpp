// The network transport below the link calls: socket settings, address
// conversion, refusals, reopening, TCP reads and the log texts of an exchange.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EmulatorFixture.h"
#include "LoopbackSockets.h"
#include "NetInternal.h"
#include "TempDebugLog.h"
#include "TestAddresses.h"
#include "WaitUntil.h"
#include "libZentrel.h"

namespace {

using namespace std::chrono_literals;

// How long the library may take to close a connection it has replaced.
constexpr std::chrono::milliseconds kClosePatience = 5000ms;

// Asks the kernel for the time-out in force on the socket and folds seconds and microseconds into
// milliseconds: 3 s and 0 us give 3000. A failed query gives -1, which matches none of the
// expected values.
int receiveTimeoutMs(int fd) {
    timeval timeout{};
    socklen_t length = sizeof timeout;
    if (getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, &length) != 0) return -1;
    return int(timeout.tv_sec * 1000 + timeout.tv_usec / 1000);
}

TEST(NetTransportTest, UDPSocketPerAddressFamily) {
    struct Case {
        const char* address;
        const char* scope;
        int family;
        int timeoutMs;
        uint32_t scopeID;
    };
    // The interface index is looked up at run time because the kernel assigns it. The plain "::1"
    // row expects scope 0, so a scope left over from another address would show.
    const Case cases[] = {
        {testaddr::kSocketSettings, "", AF_INET, 3000, 0},
        {"::1", "", AF_INET6, 1000, 0},
        {"fe80::1:2:3:4", "lo", AF_INET6, 1000, if_nametoindex("lo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(InitUDPConnect(c.address, c.scope));
        ASSERT_NE(reverse_sock, -1);
        EXPECT_EQ(lumetor::zentrel::net::isIPv6, c.family == AF_INET6);
        EXPECT_EQ(receiveTimeoutMs(reverse_sock), c.timeoutMs);
        // Large enough for an address of either family, so the family can be read from the socket
        // itself and not just from the library's flag.
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        ASSERT_EQ(getsockname(reverse_sock, reinterpret_cast<sockaddr*>(&local), &length), 0);
        EXPECT_EQ(local.ss_family, c.family);
        if (c.family == AF_INET) {
            EXPECT_EQ(ntohs(lumetor::zentrel::net::revaddress.sin_port), 49999);
            EXPECT_EQ(lumetor::zentrel::net::revaddress.sin_addr.s_addr, inet_addr(c.address));
        } else {
            EXPECT_EQ(ntohs(lumetor::zentrel::net::revaddress6.sin6_port), 49999);
            EXPECT_EQ(lumetor::zentrel::net::revaddress6.sin6_scope_id, c.scopeID);
        }
        // Each round must end with the descriptor back at -1, so the next address family starts
        // without a socket.
        CloseUDPConnect();
        EXPECT_EQ(reverse_sock, -1);
    }
}

TEST(NetTransportTest, IPv4TextsConvertTheClassicWay) {
    using lumetor::zentrel::net::ipv4HostOrder;
    // One byte per part, first part highest: 127, 0, 1, 18 become 7F 00 01 12.
    EXPECT_EQ(ipv4HostOrder("127.0.1.18"), 0x7F000112u);
    // With two parts the last one fills the lower 24 bits, so "10.1" means 10.0.0.1.
    EXPECT_EQ(ipv4HostOrder("10.1"), 0x0A000001u);
    EXPECT_EQ(ipv4HostOrder("printer.local"), INADDR_NONE);
    EXPECT_EQ(ipv4HostOrder(""), INADDR_NONE);
    EXPECT_EQ(getScopeID(nullptr), 0u);
    EXPECT_EQ(getScopeID("lo"), if_nametoindex("lo"));
}

TEST(NetTransportTest, IPv6TextThatDoesNotConvertMakesNoSocket) {
    EXPECT_FALSE(InitUDPConnect("fe80::zz", ""));
    EXPECT_EQ(reverse_sock, -1);
    EXPECT_FALSE(InitTCPConnect("2001:db8::zz", 49999, ""));
    EXPECT_EQ(forward_sock, -1);
    EXPECT_EQ(NET_OpenDriver("2001:db8::zz", 49999, ""), 0);
    EXPECT_EQ(reverse_sock, -1);
    NET_CloseDriver();
}

TEST(NetTransportTest, OverlongAddressOrScopeIsNotStored) {
    std::string longText(256, '1');
    EXPECT_EQ(NET_OpenDriver(longText.c_str(), 49999, ""), 0);
    // Here the address is fine and just the scope is too long. The empty g_Address expected below
    // therefore also shows that a good address is not kept when its scope is refused.
    EXPECT_EQ(NET_OpenDriver("::1", 49999, longText.c_str()), 0);
    EXPECT_STREQ(g_Address, "");
    EXPECT_EQ(reverse_sock, -1);
}

class NetEmulatorTest : public EmulatorTest {
protected:
    // Several tests open sockets through the Init calls and leave them open. They are closed here,
    // before the emulator is torn down, because the descriptors are globals and a later test may
    // require them to be -1.
    void TearDown() override {
        NET_CloseDriver();
        EmulatorTest::TearDown();
    }
};

TEST_F(NetEmulatorTest, TCPSocketIsNonBlockingWithItsTimeOutsAndBuffer) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kTCPSettings));
    ASSERT_TRUE(InitTCPConnect(testaddr::kTCPSettings, 49999, ""));
    ASSERT_NE(forward_sock, -1);
    EXPECT_TRUE(fcntl(forward_sock, F_GETFL) & O_NONBLOCK);
    timeval timeout{};
    socklen_t length = sizeof timeout;
    ASSERT_EQ(getsockopt(forward_sock, SOL_SOCKET, SO_SNDTIMEO, &timeout, &length), 0);
    EXPECT_EQ(timeout.tv_sec, 2);
    EXPECT_EQ(receiveTimeoutMs(forward_sock), 2000);
    int buffer = 0;
    length = sizeof buffer;
    ASSERT_EQ(getsockopt(forward_sock, SOL_SOCKET, SO_RCVBUF, &buffer, &length), 0);
    EXPECT_GE(buffer, 65536);
    // Connected already: the same socket, no second connection.
    int first = forward_sock;
    EXPECT_EQ(InitTCPConnect_IPv4(lumetor::zentrel::net::ipv4HostOrder(testaddr::kTCPSettings), 49999), 1);
    EXPECT_EQ(forward_sock, first);
    EXPECT_TRUE(emulator_->waitForTcpConnections(1, 5s));
    EXPECT_EQ(emulator_->tcpConnections().size(), 1u);
}

TEST_F(NetEmulatorTest, UDPReadNeedsABlockThatHoldsTheCode) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kUDPShortBlock));
    ASSERT_TRUE(InitUDPConnect(testaddr::kUDPShortBlock, ""));
    uint8_t block[64] = {};
    EXPECT_EQ(UDPRead(block, 4), 0);
    EXPECT_EQ(UDPRead(nullptr, 64), 0);
    EXPECT_EQ(UDPRead(block, 5), 5);
    ASSERT_TRUE(emulator_->waitForRequests(1, 5s));
    EXPECT_EQ(emulator_->requests().size(), 1u) << "nothing was sent for the refused reads";
}

TEST_F(NetEmulatorTest, OpeningAgainWithoutACloseDropsTheOldSockets) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kReopen));
    ASSERT_EQ(NET_OpenDriver(testaddr::kReopen, 49999, ""), 1);
    uint8_t record[] = {'a', 'b'};
    int64_t sent = 0;
    ASSERT_EQ(NET_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, sizeof record, record, &sent), 1);
    ASSERT_TRUE(emulator_->waitForTcpBytes(sizeof record, 5s));
    const int oldUDP = reverse_sock;
    const int oldTCP = forward_sock;

    ASSERT_EQ(NET_OpenDriver(testaddr::kReopen, 49999, ""), 1);
    for (int old : {oldUDP, oldTCP}) {
        EXPECT_TRUE(old == reverse_sock || fcntl(old, F_GETFD) == -1) << "descriptor " << old << " leaked";
    }
    EXPECT_EQ(forward_sock, -1);
    EXPECT_TRUE(lumetor::testing::waitUntil([&] { return emulator_->tcpConnections().at(0).closed; }, kClosePatience))
        << "the old connection to the printer was closed";
}

TEST_F(NetEmulatorTest, IOSwitchIgnoresUnknownCodes) {
    // An arbitrary start value: an unknown code must return 0 and also leave the caller's count
    // untouched.
    int64_t count = 77;
    uint8_t buffer[64] = {};
    EXPECT_EQ(NET_DeviceIOControl(170, 0, 0, 0, 0, sizeof buffer, buffer, &count), 0);
    EXPECT_EQ(count, 77);
}

TEST(NetTransportTest, TCPCallsWithoutAConnectionAnswerNothing) {
    // A precondition: with a connection left open by another test, the calls below would reach a
    // real peer.
    ASSERT_EQ(forward_sock, -1);
    uint8_t buffer[8] = {1, 2, 3};
    EXPECT_EQ(TCPWrite(buffer, 3), 0);
    EXPECT_EQ(TCPRead(buffer, sizeof buffer), 0);
    EXPECT_EQ(TCPRead2(buffer, sizeof buffer), 0);
    CloseTCPConnect();
    EXPECT_EQ(forward_sock, -1);
}

// A peer of our own that sends a few bytes and hangs up.
class HangingUpPeer {
public:
    // The listener is made before the thread starts, so a client can connect as soon as the
    // constructor returns. The thread keeps its own copy of the bytes, because the parameter is
    // gone by the time it sends them.
    HangingUpPeer(const char* address, std::string bytes) {
        listener_ = lumetor::testing::listeningTcpSocket(address, lumetor::emulator::kLinkPort);
        listening_ = listener_ >= 0;
        thread_ = std::thread([this, bytes] {
            int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            // MSG_NOSIGNAL turns a write to a connection the client has already closed into an
            // error; otherwise SIGPIPE would end the whole test program.
            [[maybe_unused]] ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            close(connection);
        });
    }
    // The order matters: shutdown wakes an accept that no client has answered, so that join can
    // return, and the listener is closed only after the thread has stopped using it.
    ~HangingUpPeer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    bool listening() const { return listening_; }

private:
    int listener_ = -1;
    bool listening_ = false;
    std::thread thread_;
};

TEST(NetTransportTest, TCPReadsEndWhenThePeerHangsUp) {
    HangingUpPeer peer(testaddr::kPeerCloses, "abcdefghi");
    ASSERT_TRUE(peer.listening());
    ASSERT_EQ(InitTCPConnect_IPv4(lumetor::zentrel::net::ipv4HostOrder(testaddr::kPeerCloses), 49999), 1);
    uint8_t buffer[16] = {};
    // Takes six of the nine bytes and leaves "ghi". The next call asks for ten, so those three
    // cannot satisfy it and it answers 0, not 3.
    ASSERT_EQ(TCPRead2(buffer, 6), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "abcdef");
    // Three bytes more, then the peer is gone: 0, and no spinning on the closed socket.
    EXPECT_EQ(TCPRead2(buffer, 10), 0);
    EXPECT_EQ(TCPRead(buffer, sizeof buffer), 0);
    CloseTCPConnect();
}

TEST_F(NetEmulatorTest, ExchangesWriteTheirLogTexts) {
    TempDebugLog log;
    ASSERT_TRUE(log.ready);
    log.switchOn();
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kLogTexts));
    ASSERT_EQ(NET_OpenDriver(testaddr::kLogTexts, 49999, ""), 1);
    uint8_t block[64] = {};
    block[4] = 127;
    int64_t count = 0;
    ASSERT_EQ(NET_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, 0, 0, 0, 0, sizeof block, block, &count), 1);
    uint8_t record[] = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_EQ(NET_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, sizeof record, record, &count), 1);
    NET_CloseDriver();
    EXPECT_EQ(NET_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, 0, 0, 0, 0, sizeof block, block, &count), 0);
    EXPECT_EQ(NET_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, sizeof record, record, &count), 0);

    in_addr printer{};
    inet_aton(testaddr::kLogTexts, &printer);
    char addressLine[64];
    snprintf(addressLine, sizeof addressLine, "stAddress.sin_addr.s_addr is 0x%08x", printer.s_addr);
    char portLine[64];
    snprintf(portLine, sizeof portLine, "stAddress.sin_port is %d", htons(49999));
    const std::vector<std::string> expected = {
        "Network: Read from Device,the length is 0x00000040",
        "Success to read data",
        "Network: Write to Device",
        "===Enter in InitTCPConnect_IPv4()===",
        addressLine,
        portLine,
        "struct stAddress is 0x",
        "Connect Succssful!...",
        "===Enter in TCPWrite()===",
        "TCPWrite: Success to Write 5 byte",
        "Network: Success to write 5 bytes data",
        "===Enter in CloseUDPConnect()===",
        "===Enter in CloseTCPConnect()===",
        "Failure to read data,and get 0 Bytes data",
        "Network: Failure to write data to server and error code is 0",
    };
    auto messages = log.messages();
    // In this order, with other lines between them.
    auto next = messages.begin();
    for (const auto& line : expected) {
        next = std::find(next, messages.end(), line);
        ASSERT_NE(next, messages.end()) << "missing or out of order: " << line;
    }
}

}  // namespace
