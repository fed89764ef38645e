// The link calls of libZentrel over a fake USB printer: the library's own
// objects with its own debug log, as the program reaches them.
#include <gtest/gtest.h>

#include "FakeUsbPrinter.h"
#include "libZentrel.h"

using namespace usbtest;

namespace {

TEST(UsbLinkCallsTest, OpenReadWriteAndCloseOverUsb) {
    FakeUsbBus bus;
    bus.add(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "OTHER"));
    FakeUsbPrinter& printer = bus.add(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123"));

    EXPECT_EQ(VLMCloseFile(), 0);  // nothing open yet
    ASSERT_EQ(VLMOpenFile("usb:1234,5678,E123"), 1);
    EXPECT_TRUE(flagUSBDevice);

    uint8_t block[64] = {};
    block[4] = 127;
    int64_t got = 0;
    ASSERT_TRUE(VLMReadFile(block, sizeof block, &got));
    EXPECT_EQ(got, 64);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 64), readyBlock(127));

    std::vector<uint8_t> record(600, 'r');
    int64_t sent = 0;
    EXPECT_TRUE(VLMWriteFile(record.data(), static_cast<int64_t>(record.size()), &sent));
    std::vector<uint16_t> lengths;
    for (const ControlRequest& chunk : printer.requestsWith(0x62)) lengths.push_back(chunk.wLength);
    EXPECT_EQ(lengths, (std::vector<uint16_t>{255, 255, 99}));

    EXPECT_EQ(VLMCloseFile(), 1);
    EXPECT_EQ(VLMCloseFile(), 0);
    // The read's first wait, then no printer to ask.
    EXPECT_FALSE(VLMReadFile(block, sizeof block, &got));
    EXPECT_EQ(bus.sleepsMs(), (std::vector<int>{100, 200, 100}));
}

TEST(UsbLinkCallsTest, PrinterThatIsNotThereFailsTheOpenAfterThreeAttempts) {
    FakeUsbBus bus;
    bus.add(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123"));

    EXPECT_EQ(VLMOpenFile("usb:1234,5678,E999"), 0);
    EXPECT_EQ(bus.sleepsMs(), (std::vector<int>{300, 300}));
    EXPECT_EQ(g_USBSpecRef, nullptr);
}

}  // namespace
