// The drain at open throws away what a scanner left queued from an earlier
// job; one that keeps sending must not hold the open for ever.
#include "FakeUSBScanner.h"
#include "ScannerTransport.h"
#include "ScannerUSB.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lumetor::scan {
namespace {

using lumetor::testing::FakeUSBScanner;
using namespace std::chrono_literals;

// Far more than the drain takes: at a packet of 512 bytes each, the drain of
// all of it would take many seconds.
constexpr size_t kQueuedBytes = 4u * 1024 * 1024;

TEST(ScannerUSBDrainTest, DrainAtOpenIsBoundedByBytesAndTime) {
    struct Case {
        const char* name;
        size_t maxBytes;
        std::chrono::milliseconds maxTime;
    };
    const Case cases[] = {{"ByBytes", 64 * 1024, 60'000ms}, {"ByTime", kQueuedBytes * 2, 300ms}};
    for (const auto& c : cases) {
        FakeUSBScanner scanner;
        ScannerUSBWaits waits;
        waits.drainPacketMs = 100;
        waits.drainMaxBytes = c.maxBytes;
        waits.drainMaxTime = c.maxTime;
        setScannerUSBWaits(waits);
        scanner.pushBulkIn(std::vector<uint8_t>(kQueuedBytes, 0xA5));
        ASSERT_EQ(Scanner_OpenDriver(FakeUSBScanner::address().c_str(), kScannerPort, nullptr, false), 1) << c.name;
        const size_t drained = kQueuedBytes - scanner.bulkInQueued();
        EXPECT_GT(scanner.bulkInQueued(), 0u) << c.name;
        if (c.maxBytes < kQueuedBytes) {
            EXPECT_LE(drained, c.maxBytes + FakeUSBScanner::kPacketSize) << c.name;
        }
        Scanner_CloseDriver();
    }
    setScannerUSBWaits({});
}

}  // namespace
}  // namespace lumetor::scan
