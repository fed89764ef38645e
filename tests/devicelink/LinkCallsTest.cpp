// The link calls of libZentrel over the network, against the printer emulator.
// Built on the library's objects (zentrel_internal) so that the silent cases
// can shorten the link's waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "EmulatorFixture.h"
#include "LinkWaits.h"
#include "ShortLinkWaits.h"
#include "TestAddresses.h"
#include "libZentrel.h"

namespace {

using namespace std::chrono_literals;
using lumetor::emulator::LinkFaults;
using namespace lumetor::testing;
using lumetor::zentrel::LinkWaits;

constexpr int64_t kBlockLength = 64;
// A limit for data to reach the emulator; a wait ends as soon as the bytes are there.
constexpr auto kEmulatorWait = 5s;

std::string lpd(const char* address) { return std::string("lpd://") + address; }

// A zeroed 64-byte block asking for `code`, as the program passes it.
std::vector<uint8_t> request(uint8_t code) {
    std::vector<uint8_t> block(kBlockLength, 0);
    // The same block carries the request in and the answer out: a read takes the code from byte 4,
    // and that one byte is what the emulator logs.
    block[4] = code;
    return block;
}

// The inherited TearDown closes the link and then stops the emulator, even after a fatal failure,
// so no open link reaches the next test.
class LinkCallsTest : public EmulatorTest {};

TEST_F(LinkCallsTest, OpensReadsBlocksAndCloses) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kOpenReadClose));
    emulator_->setBlock(127, blockWithCode(127, 0x11));
    emulator_->setBlock(40, blockWithCode(40, 0x22));

    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kOpenReadClose).c_str()), 1);
    EXPECT_FALSE(flagUSBDevice);
    EXPECT_STREQ(g_Address, testaddr::kOpenReadClose);
    EXPECT_EQ(g_PortNumber, 49999);
    EXPECT_NE(reverse_sock, -1);
    EXPECT_EQ(forward_sock, -1) << "no TCP connection at open";

    for (uint8_t code : {uint8_t{127}, uint8_t{40}}) {
        auto block = request(code);
        int64_t got = -1;
        ASSERT_TRUE(VLMReadFile(block.data(), kBlockLength, &got));
        EXPECT_EQ(got, kBlockLength);
        auto expected = blockWithCode(code, code == 127 ? 0x11 : 0x22);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin())) << int(code);
    }
    // The probe at open asks for block code 0, then one request per read.
    auto requests = emulator_->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].bytes, std::vector<uint8_t>{0});
    EXPECT_EQ(requests[1].bytes, std::vector<uint8_t>{127});
    EXPECT_EQ(requests[2].bytes, std::vector<uint8_t>{40});

    EXPECT_EQ(VLMCloseFile(), 1);
    EXPECT_EQ(reverse_sock, -1);
    EXPECT_EQ(forward_sock, -1);
    EXPECT_STREQ(g_Address, "");
    EXPECT_EQ(g_PortNumber, 0);
    EXPECT_FALSE(flagUSBDevice) << "the kind survives a close";
}

TEST_F(LinkCallsTest, TwoWritesShareOneConnection) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kTwoWrites));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kTwoWrites).c_str()), 1);

    const std::string first = "@KMZ_SET004Test002ON";
    const std::string second = "@KMZ_SET005Other003OFF";
    int64_t sent = 0;
    ASSERT_TRUE(VLMWriteFile(reinterpret_cast<const uint8_t*>(first.data()), int64_t(first.size()), &sent));
    EXPECT_EQ(sent, int64_t(first.size()));
    const int connection = forward_sock;
    ASSERT_TRUE(VLMWriteFile(reinterpret_cast<const uint8_t*>(second.data()), int64_t(second.size()), &sent));
    EXPECT_EQ(sent, int64_t(second.size()));
    EXPECT_EQ(forward_sock, connection);

    ASSERT_TRUE(emulator_->waitForTcpBytes(first.size() + second.size(), kEmulatorWait));
    auto connections = emulator_->tcpConnections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(std::string(connections[0].bytes.begin(), connections[0].bytes.end()), first + second);
}

TEST_F(LinkCallsTest, WriteOfNothingFails) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kWriteNothing));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kWriteNothing).c_str()), 1);
    const uint8_t byte = 0;
    int64_t sent = -1;
    EXPECT_FALSE(VLMWriteFile(&byte, 0, &sent));
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(VLMWriteFile(&byte, -5, &sent));
    EXPECT_EQ(sent, 0);
}

TEST_F(LinkCallsTest, WriteConnectsAgainAfterAFailedConnect) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kReconnect));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kReconnect).c_str()), 1);
    emulator_->stop();  // nothing listens now: the connect is refused

    const std::string record = "@KMZ_SET004Test002ON";
    int64_t sent = -1;
    EXPECT_FALSE(VLMWriteFile(reinterpret_cast<const uint8_t*>(record.data()), int64_t(record.size()), &sent));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(forward_sock, -1) << "a failed connect leaves no socket behind";

    ASSERT_TRUE(emulator_->start(false)) << emulator_->startFailure();
    EXPECT_TRUE(VLMWriteFile(reinterpret_cast<const uint8_t*>(record.data()), int64_t(record.size()), &sent));
    EXPECT_EQ(sent, int64_t(record.size()));
    EXPECT_TRUE(emulator_->waitForTcpBytes(record.size(), kEmulatorWait));
}

TEST_F(LinkCallsTest, LargeRecordArrivesWhole) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kLargeRecord));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kLargeRecord).c_str()), 1);
    // Far more than the socket buffers hold, so the non-blocking sends must wait.
    std::vector<uint8_t> record(8 * 1024 * 1024);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 7);
    int64_t sent = 0;
    ASSERT_TRUE(VLMWriteFile(record.data(), int64_t(record.size()), &sent));
    EXPECT_EQ(sent, int64_t(record.size()));
    ASSERT_TRUE(emulator_->waitForTcpBytes(record.size(), kEmulatorWait));
    EXPECT_EQ(emulator_->tcpConnections().at(0).bytes, record);
}

// The printer's own waits, which the silent cases below shorten.
TEST(LinkWaitsTest, DefaultsAreThePrintersWaits) {
    const LinkWaits waits;
    EXPECT_EQ(waits.udpReceiveIPv4, 3s);
    EXPECT_EQ(waits.udpReceiveIPv6, 1s);
    EXPECT_EQ(waits.tcpTransfer, 2s);
    EXPECT_EQ(waits.tcpConnect, 6s);
}

TEST_F(LinkCallsTest, SilentPrinterFailsTheOpenAfterFiveProbes) {
    ShortLinkWaits waits(kSilenceWait);
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kSilent));
    LinkFaults faults;
    faults.silent = true;
    emulator_->setFaults(faults);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(VLMOpenFile(lpd(testaddr::kSilent).c_str()), 0);
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(emulator_->requests().size(), 5u);
    EXPECT_GE(waited, kSilenceWait * 9 / 2) << "each probe waits out the receive time-out";
}

TEST_F(LinkCallsTest, ProbeAnsweredOnTheThirdTryOpens) {
    ShortLinkWaits waits(kAnswerWait);
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kThirdProbe));
    LinkFaults faults;
    faults.dropFirstRequests = 2;
    emulator_->setFaults(faults);
    EXPECT_EQ(VLMOpenFile(lpd(testaddr::kThirdProbe).c_str()), 1);
    EXPECT_EQ(emulator_->requests().size(), 3u);
}

TEST_F(LinkCallsTest, ShortDatagramIsReadAsItCame) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kShortDatagram));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kShortDatagram).c_str()), 1);
    emulator_->setBlock(127, blockWithCode(127, 0x33));
    LinkFaults faults;
    faults.replyLength = 3;
    emulator_->setFaults(faults);
    auto block = request(127);
    std::fill(block.begin() + 5, block.end(), 0xEE);
    int64_t got = 0;
    ASSERT_TRUE(VLMReadFile(block.data(), kBlockLength, &got));
    EXPECT_EQ(got, 3);
    EXPECT_EQ(block[0], 'P');
    // The rest of the caller's block was cleared before the receive.
    EXPECT_TRUE(std::all_of(block.begin() + 3, block.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(LinkCallsTest, EmptyDatagramsCountAsNoAnswer) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kEmptyDatagram));
    LinkFaults faults;
    faults.replyLength = 0;
    emulator_->setFaults(faults);
    EXPECT_EQ(VLMOpenFile(lpd(testaddr::kEmptyDatagram).c_str()), 0);
    EXPECT_EQ(emulator_->requests().size(), 5u);

    emulator_->setFaults(LinkFaults{});
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kEmptyDatagram).c_str()), 1);
    emulator_->setFaults(faults);
    auto block = request(127);
    int64_t got = -1;
    EXPECT_FALSE(VLMReadFile(block.data(), kBlockLength, &got));
    EXPECT_EQ(got, 0);
}

TEST_F(LinkCallsTest, AnswerFromAnotherAddressIsNotTaken) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kForeignPrinter));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kForeignPrinter).c_str()), 1);
    emulator_->setBlock(127, blockWithCode(127, 0x44));
    LinkFaults faults;
    faults.replyFromAddress = testaddr::kForeignSender;
    emulator_->setFaults(faults);
    auto block = request(127);
    int64_t got = -1;
    {
        // Long enough for the foreign datagram to arrive inside the wait.
        ShortLinkWaits waits(kAnswerWait);
        EXPECT_FALSE(VLMReadFile(block.data(), kBlockLength, &got));
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(block[0], 0) << "the foreign datagram's bytes are not left in the block";

    // The next exchange still gets the printer's own answer, not the stale one.
    emulator_->setFaults(LinkFaults{});
    block = request(127);
    ASSERT_TRUE(VLMReadFile(block.data(), kBlockLength, &got));
    EXPECT_EQ(block[5], 0x44);
}

TEST_F(LinkCallsTest, BlocksAreHandedOnUnchecked) {
    // The link checks neither magic nor code: the caller does.
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kFaultBlocks));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kFaultBlocks).c_str()), 1);
    emulator_->setBlock(127, blockWithCode(127, 0x55));
    struct Case {
        const char* name;
        bool wrongCode;
        bool notReady;
        uint8_t byte0;
        uint8_t byte4;
    };
    for (const Case& c : {Case{"wrong code", true, false, 'P', 128}, Case{"not ready", false, true, 0xFF, 0xFF}}) {
        LinkFaults faults;
        faults.wrongCode = c.wrongCode;
        faults.notReady = c.notReady;
        emulator_->setFaults(faults);
        auto block = request(127);
        int64_t got = 0;
        ASSERT_TRUE(VLMReadFile(block.data(), kBlockLength, &got)) << c.name;
        EXPECT_EQ(got, kBlockLength) << c.name;
        EXPECT_EQ(block[0], c.byte0) << c.name;
        EXPECT_EQ(block[4], c.byte4) << c.name;
    }
}

TEST_F(LinkCallsTest, ReadLengthOutsideOneBlockIsRefused) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kReadLength));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kReadLength).c_str()), 1);
    emulator_->clearLogs();
    std::vector<uint8_t> block(200, 0);
    block[4] = 127;
    for (int64_t length : {int64_t{-1}, int64_t{0}, int64_t{4}, int64_t{65}, int64_t{200}}) {
        int64_t got = -1;
        EXPECT_FALSE(VLMReadFile(block.data(), length, &got)) << length;
        EXPECT_EQ(got, 0) << length;
    }
    EXPECT_TRUE(emulator_->requests().empty()) << "nothing is sent for a refused length";
    int64_t got = 0;
    EXPECT_TRUE(VLMReadFile(block.data(), 5, &got));
    EXPECT_EQ(got, 5);
}

TEST_F(LinkCallsTest, PortAndPathOfTheURIAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kPortIgnored));
    std::string uri = std::string("lpd://") + testaddr::kPortIgnored + ":515/queue";
    EXPECT_EQ(VLMOpenFile(uri.c_str()), 1);
    EXPECT_EQ(g_PortNumber, 49999);
    EXPECT_EQ(emulator_->requests().size(), 1u);
}

TEST_F(LinkCallsTest, ScanIOMovesBytesBothWays) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kScanIO));
    emulator_->setBlock(9, blockWithCode(9, 0x66));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kScanIO).c_str()), 1);

    const uint8_t bytes[] = {1, 2, 3, 4};
    EXPECT_EQ(VLMScanIO(1, bytes, sizeof bytes, nullptr, 0), 4);
    EXPECT_TRUE(emulator_->waitForTcpBytes(4, kEmulatorWait));

    for (uint32_t mode : {0u, 2u, 3u}) {
        auto block = request(9);
        EXPECT_EQ(VLMScanIO(mode, nullptr, 0, block.data(), kBlockLength), kBlockLength) << mode;
        EXPECT_EQ(block[5], 0x66) << mode;
    }
    auto block = request(9);
    EXPECT_EQ(VLMScanIO(4, bytes, sizeof bytes, block.data(), kBlockLength), 0);
}

TEST_F(LinkCallsTest, CallsAfterCloseFail) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(testaddr::kAfterClose));
    ASSERT_EQ(VLMOpenFile(lpd(testaddr::kAfterClose).c_str()), 1);
    ASSERT_EQ(VLMCloseFile(), 1);
    auto block = request(127);
    int64_t got = -1;
    EXPECT_FALSE(VLMReadFile(block.data(), kBlockLength, &got));
    const uint8_t record[] = {'x'};
    int64_t sent = -1;
    EXPECT_FALSE(VLMWriteFile(record, 1, &sent));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(emulator_->tcpConnections().size(), 0u);
}

TEST(LinkOpenTest, RefusedURIsFailWithoutTraffic) {
    struct Case {
        const char* uri;
        bool usbKind;
    };
    const Case cases[] = {
        {"file:///tmp/x", false},    {"lpd://fileserver", false},
        {"lpd://usbhost", true},                                            // takes the USB path, which finds no device
        {"usb:1234,5678,ABC", true}, {"lpd://[fe80::1%nosuchif0]", false},  // an interface this host does not have
        {"lpd://[fe80::zz]", false},                           // does not convert: refused, never sent to ::
        {"lpd://", false},           {"192.168.1.20", false},  // not a URL: no host
    };
    for (const Case& c : cases) {
        // Set to the opposite of what is expected, so that the value checked below must come from
        // the open and not from the row before.
        flagUSBDevice = !c.usbKind;
        EXPECT_EQ(VLMOpenFile(c.uri), 0) << c.uri;
        EXPECT_EQ(flagUSBDevice, c.usbKind) << c.uri;
        VLMCloseFile();
    }
}

TEST(LinkOpenTest, NullOrEmptyURILeavesTheKindAlone) {
    // Both starting values are tried, because a call that forced the flag to one of them would
    // pass with that one alone.
    for (bool kind : {true, false}) {
        flagUSBDevice = kind;
        EXPECT_EQ(VLMOpenFile(nullptr), 0);
        EXPECT_EQ(VLMOpenFile(""), 0);
        EXPECT_EQ(flagUSBDevice, kind);
    }
}

TEST(LinkOpenTest, HostNameIsNotResolved) {
    // The name does not convert (255.255.255.255): every probe fails to send at once.
    EXPECT_EQ(VLMOpenFile("lpd://printer.local"), 0);
    // The address is kept although the open failed, so the close below is needed to clear it for
    // later tests.
    EXPECT_STREQ(g_Address, "printer.local");
    VLMCloseFile();
}

TEST(LinkOpenTest, CloseBeforeAnyOpenTakesTheUSBPath) {
    // A fresh process, so the link state is the one at load.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, which is 0 only if the kind at load was USB, the
    // close returned 0 (a network close returns 1) and both sockets are -1. The flag is read
    // before the close so that it shows the state at load.
    EXPECT_EXIT(
        {
            bool usbAtLoad = flagUSBDevice;
            int closed = VLMCloseFile();
            std::exit(usbAtLoad && closed == 0 && reverse_sock == -1 && forward_sock == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Holds for little-endian hosts; on a big-endian machine this expectation would have to change.
TEST(LinkOpenTest, IsLittleEndianOnThisMachine) { EXPECT_EQ(IsLittleEndian(), 1); }

}  // namespace
