/*
 * Opens a fake printer by vendor id, product id and serial, reads one 64-byte status block and
 * closes the driver, as a quick check that the whole path works.
 */
#include <gtest/gtest.h>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "USBTransport.h"
#include "UsbLinkPath.h"

using namespace usbtest;

TEST(Smoke, OpensAndReads) {
    FakeUsbBus bus;
    FakeUsbPrinter& printer = bus.add(printerSpec(1234, 5678, "ACME", "ACME Laser 1", "E123"));
    ASSERT_EQ(USB_OpenDriver(1234, 5678, "E123"), 1);
    uint8_t block[64] = {};
    block[4] = 127;
    int64_t got = 0;
    EXPECT_TRUE(zentrel::usb::readStatusBlock(block, 64, &got));
    EXPECT_EQ(got, 64);
    EXPECT_EQ(block[0], 'P');
    EXPECT_EQ(USB_CloseDriver(), 1);
    EXPECT_FALSE(printer.requests().empty());
}
