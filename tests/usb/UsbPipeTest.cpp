// Interfaces, pipes, bulk and asynchronous transfers, stall clearing and the
// error table, on the fake printer's vendor interface 1.
#include <gtest/gtest.h>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "OpenPrinterFixture.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace usbtest;

namespace {

// The top bit of an endpoint address gives the direction: 0x83 is endpoint 3 towards the host,
// 0x04 is endpoint 4 towards the printer.
constexpr uint8_t kBulkIn = 0x83;
constexpr uint8_t kBulkOut = 0x04;
constexpr uint8_t kInterruptIn = 0x85;

// handle_ starts open but without an interface. Tests that transfer data call useScannerInterface
// first; tests of refusals make their first calls before it.
class UsbPipeTest : public OpenPrinterFixture {
protected:
    // Gives the handle interface 1 with its pipes, as the scanner sets up its own.
    void useScannerInterface() {
        USBInterfaceRef* scanner = USBGetInterfaceInterface(handle_->device, 1);
        ASSERT_NE(scanner, nullptr);
        // Stores the pipe addresses in the handle. The fourth output is not wanted here and may be
        // null.
        ASSERT_EQ(USBGetInterfaceEndPoints(scanner, &handle_->bulkInPipe, &handle_->bulkOutPipe,
                                           &handle_->interruptPipe, nullptr),
                  kIOReturnSuccess);
        // The reference is needed only to look up the pipes, which are plain numbers, so it can go
        // before the claim.
        USBSafeRelease(&scanner);
        // libusb requires an interface to be claimed before its endpoints are used.
        ASSERT_EQ(libusb_claim_interface(handle_->device, 1), LIBUSB_SUCCESS);
        // Transfers run on the same libusb handle as the device itself; the number beside it says
        // which interface is meant.
        handle_->interface = handle_->device;
        handle_->interfaceNumber = 1;
        handle_->interfaceClaimed = true;
    }
};

TEST_F(UsbPipeTest, FirstPipeOfAKindAndDirection) {
    USBInterfaceRef* scanner = USBGetInterfaceInterface(handle_->device, 1);
    USBInterfaceRef* print = USBGetInterfaceInterface(handle_->device, 0);
    ASSERT_NE(scanner, nullptr);
    ASSERT_NE(print, nullptr);
    // An interface number the printer does not have gives null and a log line.
    EXPECT_EQ(USBGetInterfaceInterface(handle_->device, 7), nullptr);
    EXPECT_TRUE(logContains("*ZD4417LLD : Cannot find the specific Interface!\n"));

    struct Case {
        USBInterfaceRef* usbInterface;
        uint8_t type;
        uint8_t direction;
        uint8_t pipe;
    };
    // 0 stands for no such pipe, and also for a null interface. With any direction the first pipe
    // of the type is taken, so bulk on the scanner gives 0x83.
    const Case cases[] = {
        {scanner, kUSBBulk, kUSBIn, kBulkIn},      {scanner, kUSBBulk, kUSBOut, kBulkOut},
        {scanner, kUSBBulk, kUSBAnyDirn, kBulkIn}, {scanner, kUSBInterrupt, kUSBIn, kInterruptIn},
        {scanner, kUSBInterrupt, kUSBOut, 0},      {print, kUSBInterrupt, kUSBAnyDirn, 0},
        {print, kUSBBulk, kUSBOut, 0x02},          {nullptr, kUSBBulk, kUSBIn, 0},
    };
    for (const Case& c : cases) {
        // The casts make the bytes print as numbers instead of characters.
        EXPECT_EQ(USBGetFirstPipe(c.usbInterface, c.type, c.direction), c.pipe)
            << int(c.type) << "/" << int(c.direction);
    }
    EXPECT_TRUE(logContains("#ZD4417Driver: Total Number of EndPoints: 4 \n"));

    uint8_t in = 0, out = 0, interrupt = 0, unused = 0;
    EXPECT_EQ(USBGetInterfaceEndPoints(print, &in, &out, &interrupt, &unused), kIOReturnSuccess);
    EXPECT_EQ(in, 0x81);
    EXPECT_EQ(out, 0x02);
    EXPECT_EQ(interrupt, 0);
    // The fourth output is set to 255 although it started at 0, whereas a missing interrupt pipe
    // gives 0.
    EXPECT_EQ(unused, 255);
    USBSafeRelease(&scanner);
    USBSafeRelease(&print);
    // Releasing clears the caller's pointer, so a second release, or one with a null address, has
    // nothing to do.
    EXPECT_EQ(scanner, nullptr);
    USBSafeRelease(&scanner);
    USBSafeRelease(nullptr);
}

TEST_F(UsbPipeTest, BulkWriteAndRead) {
    useScannerInterface();
    const uint8_t command[] = {0x1B, 'S', 'C', 'N'};
    EXPECT_EQ(IOUSBWrite(handle_, command, sizeof command), kIOReturnSuccess);
    ASSERT_EQ(printer_->bulkOut().size(), 1u);
    EXPECT_EQ(printer_->bulkOut()[0], std::vector<uint8_t>(command, command + sizeof command));

    printer_->queueBulkIn(Reply::bytes({1, 2, 3}));
    uint8_t buffer[16] = {};
    // Goes in as the room in the buffer and comes back as the number of bytes received, here 16
    // and then 3.
    uint32_t size = sizeof buffer;
    EXPECT_EQ(IOUSBRead(handle_, buffer, &size), kIOReturnSuccess);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer[2], 3);
    // A finished transfer must leave the handle open, or the next one would be refused.
    EXPECT_EQ(handle_->m_State, kUSBStateOpen);
}

// A stall on the read pipe clears both directions, in before out, and leaves the handle open for
// another try. The caller gets only the general error; the specific code goes to the log.
TEST_F(UsbPipeTest, StalledReadClearsBothBulkPipes) {
    useScannerInterface();
    printer_->queueBulkIn(Reply::stall());
    uint8_t buffer[16] = {};
    uint32_t size = sizeof buffer;

    EXPECT_EQ(IOUSBRead(handle_, buffer, &size), kIOReturnError);
    EXPECT_EQ(printer_->clearedHalts(), (std::vector<uint8_t>{kBulkIn, kBulkOut}));
    EXPECT_EQ(handle_->m_State, kUSBStateOpen);
    EXPECT_TRUE(logContains("#ZD4417Driver: Failure to read data with error code e000404f!\n"));
}

TEST_F(UsbPipeTest, ClearEndpointStallOnlyForPipesOfTheInterface) {
    EXPECT_EQ(ClearEndpointStall(handle_, kBulkIn), kIOReturnSuccess);  // no interface yet
    useScannerInterface();
    // An endpoint that interface 1 does not have is ignored: the call succeeds, but no clear
    // request reaches the printer.
    EXPECT_EQ(ClearEndpointStall(handle_, 0x8F), kIOReturnSuccess);
    EXPECT_TRUE(printer_->clearedHalts().empty());
    EXPECT_EQ(ClearEndpointStall(handle_, kBulkOut), kIOReturnSuccess);
    EXPECT_EQ(printer_->clearedHalts(), (std::vector<uint8_t>{kBulkOut}));
}

TEST_F(UsbPipeTest, TransfersNeedAnOpenHandleWithAnInterface) {
    uint8_t buffer[8] = {};
    uint32_t size = sizeof buffer;
    EXPECT_EQ(IOUSBRead(handle_, buffer, &size), kIOReturnError);  // the link's handle_ has none
    // A refused read also sets the size to 0, so the caller does not take the buffer for filled.
    EXPECT_EQ(size, 0u);
    useScannerInterface();
    // The interface is in place now, so the state alone must be enough to refuse the transfers.
    handle_->m_State = kUSBStateInitialised;
    EXPECT_EQ(IOUSBWrite(handle_, buffer, sizeof buffer), kIOReturnError);
    EXPECT_EQ(IOUSBRead2(handle_), kIOReturnError);
    handle_->m_State = kUSBStateOpen;
    // Shows that the refused write did not send anything before it failed.
    EXPECT_TRUE(printer_->bulkOut().empty());
}

TEST_F(UsbPipeTest, AsynchronousTransfersCompleteOnTheCallingThread) {
    useScannerInterface();
    const uint8_t data[] = {9, 8, 7};
    // The data is checked right after the call, so the call must wait for its own transfer to
    // complete before it returns.
    EXPECT_EQ(IOUSBBulkWrite(handle_, data, sizeof data), kIOReturnSuccess);
    EXPECT_EQ(printer_->bulkOut().back(), std::vector<uint8_t>(data, data + sizeof data));
    EXPECT_TRUE(logContains("#ZD4417Driver:transferData: returned from  CFRunLoopRun!\n"));

    printer_->queueBulkIn(Reply::bytes({5, 6}));
    uint8_t buffer[8] = {};
    uint32_t size = sizeof buffer;
    EXPECT_EQ(IOUSBBulkRead(handle_, buffer, &size), kIOReturnSuccess);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(buffer[1], 6);

    // A transfer that fails is reported, not passed off as done.
    printer_->queueBulkIn(Reply::stall());
    // The read before left 2 in size, so the full room has to be set again.
    size = sizeof buffer;
    // Unlike IOUSBRead, which answers a stall with the general error, this call returns the stall
    // code itself.
    EXPECT_EQ(IOUSBBulkRead(handle_, buffer, &size), kIOUSBPipeStalled);
}

// The refusals have different codes: a null handle is a bad argument, a missing interface the
// general error, and a handle that is not open gives kUSBStateError.
TEST_F(UsbPipeTest, StatusRequestGoesThroughTheInterface) {
    uint8_t status[2] = {};
    USBDeviceRequest request{0x80, 0, 0, 0, sizeof status, status, 0, 1000, 1000};
    EXPECT_EQ(IOUSBStatus(nullptr, &request), kIOReturnBadArgument);
    EXPECT_EQ(IOUSBStatus(handle_, &request), kIOReturnError);  // no interface
    useScannerInterface();
    EXPECT_EQ(IOUSBStatus(handle_, &request), kIOReturnSuccess);
    // Both bytes of the status reply were received, matching the length asked for.
    EXPECT_EQ(request.wLenDone, 2u);
    handle_->m_State = kUSBStateInitialised;
    EXPECT_EQ(IOUSBStatus(handle_, &request), kUSBStateError);
    handle_->m_State = kUSBStateOpen;
}

TEST_F(UsbPipeTest, ConfiguredInterfaceIsClaimedAndReleasedAsATest) {
    EXPECT_EQ(USBGetConfiguredInterface(handle_->device, 1), kIOReturnSuccess);
    EXPECT_TRUE(logContains("#ZD4417Driver:: Interface Open Success!\n"));
    // The printer has no interface 9, so there is nothing to claim and the result is not open.
    EXPECT_EQ(USBGetConfiguredInterface(handle_->device, 9), kIOReturnNotOpen);
    EXPECT_EQ(USBDeviceConfigure(handle_->device), kIOReturnSuccess);
    EXPECT_EQ(USBDeviceConfigure(nullptr), kIOReturnError);
}

// Zero and positive values count as success, because libusb calls may return a byte count.
// Unlisted negative codes such as -1000 fall back to the general error, which IO and ACCESS share,
// so a result cannot be mapped back.
TEST(UsbErrorTable, LibusbErrorsMapOntoTheResultCodes) {
    struct Case {
        int libusbError;
        IOReturn result;
    };
    const Case cases[] = {
        {LIBUSB_SUCCESS, kIOReturnSuccess},
        {12, kIOReturnSuccess},  // a byte count
        {LIBUSB_ERROR_IO, kIOReturnError},
        {LIBUSB_ERROR_INVALID_PARAM, kIOReturnBadArgument},
        {LIBUSB_ERROR_ACCESS, kIOReturnError},
        {LIBUSB_ERROR_NO_DEVICE, kIOReturnNoDevice},
        {LIBUSB_ERROR_BUSY, kIOReturnExclusiveAccess},
        {LIBUSB_ERROR_TIMEOUT, kIOUSBTransactionTimeout},
        {LIBUSB_ERROR_OVERFLOW, kIOReturnOverrun},
        {LIBUSB_ERROR_PIPE, kIOUSBPipeStalled},
        {LIBUSB_ERROR_NO_MEM, kIOReturnNoMemory},
        {-1000, kIOReturnError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumetor::zentrel::usb::resultFromLibusb(c.libusbError), c.result) << c.libusbError;
    }
    // Transfer statuses are a separate enumeration with positive values for failures;
    // resultFromLibusb would take a stall for a byte count and report success.
    EXPECT_EQ(lumetor::zentrel::usb::resultFromTransferStatus(LIBUSB_TRANSFER_STALL), kIOUSBPipeStalled);
    EXPECT_EQ(lumetor::zentrel::usb::resultFromTransferStatus(LIBUSB_TRANSFER_TIMED_OUT), kIOUSBTransactionTimeout);
    EXPECT_EQ(lumetor::zentrel::usb::resultFromTransferStatus(LIBUSB_TRANSFER_COMPLETED), kIOReturnSuccess);
}

}  // namespace
