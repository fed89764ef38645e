/*
 * Drives the USB transport through its open, I/O control and close calls against an emulated
 * device and compares what comes back with what the fake was told to deliver. A test queues bulk
 * bytes, busy claims or an information answer in the fake, opens, exchanges data, then looks at
 * the handle and the fake's counters. The open driver and its waits are shared state outside the
 * fixture, so both are set up and torn down around each test.
 */
#include "FakeUSBScanner.h"
#include "ScanDevice.h"
#include "ScanRecords.h"
#include "ScanStatusCodes.h"
#include "ScannerTransport.h"
#include "ScannerUSB.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <numeric>

namespace lumetor::scan {
namespace {

using lumetor::testing::FakeUSBScanner;

using Clock = std::chrono::steady_clock;

// The byte values wrap after 255, so pattern(512, 0) runs from 0 to 255 twice, while pattern(20,
// 100) runs from 100 to 119.
std::vector<uint8_t> pattern(size_t n, uint8_t start) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

class ScannerUSBTest : public ::testing::Test {
protected:
    // Replaces the whole set of waits before a test opens the driver, so a wait that one test
    // lengthened does not reach the next.
    void SetUp() override {
        ScannerUSBWaits waits;
        waits.bulkReadLongPacketMs = 300;
        waits.drainPacketMs = 100;
        setScannerUSBWaits(waits);
    }
    // Runs even after a failed ASSERT and before scanner_ is destroyed, so the driver lets go of
    // the device while the testbed still exists.
    void TearDown() override { Scanner_CloseDriver(); }
    bool open() { return Scanner_OpenDriver(FakeUSBScanner::address().c_str(), kScannerPort, nullptr, false) == 1; }

    FakeUSBScanner scanner_;
};

TEST_F(ScannerUSBTest, OpensOnlyTheDeviceWithTheSerial) {
    // 4660 and 22136 are 0x1234 and 0x5678 in decimal, the fake's own ids; the serial alone makes
    // this address miss.
    EXPECT_EQ(Scanner_OpenDriver("usb:4660,22136,OTHER", kScannerPort, nullptr, false), 0);
    EXPECT_EQ(scannerUSBHandle(), nullptr);
    ASSERT_TRUE(open());
    ASSERT_NE(scannerUSBHandle(), nullptr);
    EXPECT_EQ(scannerUSBHandle()->base.bulkInPipe, 0x81);
    EXPECT_EQ(scannerUSBHandle()->base.bulkOutPipe, 0x02);
    EXPECT_EQ(scannerUSBHandle()->base.interruptPipe, 0x83);
    EXPECT_EQ(scannerUSBHandle()->base.m_State, scan_usb_state::Open);
    EXPECT_EQ(Scanner_CloseDriver(), 1);
    EXPECT_EQ(scannerUSBHandle(), nullptr);
}

TEST_F(ScannerUSBTest, InterfaceHeldElsewhereIsTriedOnceMoreAfterASecond) {
    scanner_.setClaimBusy(1);
    const auto before = Clock::now();
    ASSERT_TRUE(open());
    EXPECT_GE(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(scanner_.claims(), 2);
    Scanner_CloseDriver();

    // Two refusals use up both tries, so the open fails. The fake's count runs on from the first
    // half: 2 + 2 = 4 claims.
    scanner_.setClaimBusy(2);
    EXPECT_FALSE(open());
    EXPECT_EQ(scanner_.claims(), 4);
    EXPECT_EQ(Scanner_CloseDriver(), 1);
    EXPECT_EQ(scannerUSBHandle(), nullptr);
}

TEST_F(ScannerUSBTest, OpenDrainsWhatWasWaiting) {
    // 700 bytes are a full packet of 512 and a short one of 188, so a drain that stopped after one
    // packet would leave bytes in front of the 20 read below.
    scanner_.pushBulkIn(pattern(700, 0));
    ASSERT_TRUE(open());
    scanner_.pushBulkIn(pattern(20, 100));
    uint8_t buffer[20] = {};
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 20, 0, buffer, nullptr), 20);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 20), pattern(20, 100));
}

TEST_F(ScannerUSBTest, CarryOverHoldsTheRestOfAPacket) {
    ASSERT_TRUE(open());
    const auto packet = pattern(512, 0);
    scanner_.pushBulkIn(packet);
    std::vector<uint8_t> header(20);
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 20, 0, header.data(), nullptr), 20);
    EXPECT_EQ(header, std::vector<uint8_t>(packet.begin(), packet.begin() + 20));
    EXPECT_EQ(scannerUSBHandle()->carryCount(), 492u);

    // The next read still asks for one more packet; its time-out does not
    // lose the bytes already held.
    std::vector<uint8_t> rest(492);
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 492, 0, rest.data(), nullptr), 492);
    EXPECT_EQ(rest, std::vector<uint8_t>(packet.begin() + 20, packet.end()));
    EXPECT_EQ(scannerUSBHandle()->carryCount(), 0u);
}

TEST_F(ScannerUSBTest, LongReadThatTimesOutDropsTheWaitingBytes) {
    ASSERT_TRUE(open());
    scanner_.pushBulkIn(pattern(512, 0));
    uint8_t header[20];
    ASSERT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, 20, 0, header, nullptr), 20);
    uint8_t status[492];
    // The 492 bytes asked for are already held from the first packet, yet the long read returns 0
    // when its wait ends and clears them, unlike the plain read in the test above.
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_LONG_FROM_SCANNER, 0, sizeof status, 0, status, nullptr), 0);
    EXPECT_EQ(scannerUSBHandle()->carryCount(), 0u);
}

TEST_F(ScannerUSBTest, ReadLargerThanTheCarryOverBufferFailsAtOnce) {
    // A long packet wait: a read that went to the pipe would take all of it.
    ScannerUSBWaits waits = scannerUSBWaits();
    waits.bulkReadPacketMs = 3'000;
    setScannerUSBWaits(waits);
    ASSERT_TRUE(open());
    std::vector<uint8_t> big(kScanUSBCarryOverSize);
    const auto before = Clock::now();
    // The request is exactly the buffer's size, so the limit itself is already refused.
    EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, kScanUSBCarryOverSize, 0, big.data(), nullptr), 0);
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(waits.bulkReadPacketMs / 2));
}

TEST_F(ScannerUSBTest, InformationExchangePollsUntilAnswered) {
    ASSERT_TRUE(open());
    std::vector<uint8_t> answer(80, 0);
    std::memcpy(answer.data(), "NETD", 4);
    answer[4] = 0x20;
    answer[8] = 0x44;
    scanner_.setInfoAnswer(answer, 2);
    const auto query = encodeInfoQuery(reinterpret_cast<const uint8_t*>("NETD"), 0x44);
    uint8_t reply[80] = {};
    const auto before = Clock::now();
    EXPECT_EQ(Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, 80, 12, reply, query.data()), 80);
    const auto took = Clock::now() - before;
    // Two polls answered with zeros and a third with the answer. The lower time bound shows that
    // the transport pauses between polls.
    EXPECT_EQ(scanner_.infoPolls(), 3);
    EXPECT_GE(took, std::chrono::milliseconds(100));
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_EQ(std::vector<uint8_t>(reply, reply + 80), answer);
    EXPECT_EQ(scanner_.lastInfoQuery(), std::vector<uint8_t>(query.begin(), query.end()));
}

TEST_F(ScannerUSBTest, CommandsGoOutOnTheBulkPipe) {
    // The status command answered over the bulk IN pipe, echoing its time.
    scanner_.setResponder([](const std::vector<uint8_t>& out) {
        std::vector<uint8_t> reply;
        // An 8-byte command starting with 1 gets 12 bytes back, the last four copied from the
        // command's bytes 4 to 7. The start command begins with 4 and gets an empty reply, which
        // startScan accepts.
        if (out.size() == 8 && out[0] == 1) {
            reply.assign(12, 0);
            reply[3] = 1;
            reply[6] = 1;
            std::memcpy(reply.data() + 8, out.data() + 4, 4);
        }
        return reply;
    });
    ScanDevice device(kScannerNetworkId);
    ASSERT_TRUE(device.connect(FakeUSBScanner::address(), false));
    EXPECT_EQ(device.timeoutBeforeScan(), kTimeoutBeforeScanUSB);
    EXPECT_EQ(device.timeoutDuringScan(), kTimeoutDuringScanUSB);
    EXPECT_TRUE(device.checkScanStatusIgnorePaperEmpty(false));
    EXPECT_TRUE(device.startScan());
    const auto writes = scanner_.bulkOutWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][0], 1);
    EXPECT_EQ(writes[1], (std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace lumetor::scan
