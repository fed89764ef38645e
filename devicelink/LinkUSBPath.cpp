// The USB path of the link calls: the status read (prepare 0x60, fetch 0x61)
// and the record write (0x62 chunks) live with the USB transport in
// devicelink/usb/.

#include "LinkUSBPath.h"

#include "usb/USBSpecRef.h"
#include "usb/UsbLinkPath.h"
#include "libZentrel.h"

namespace lumetor::zentrel {

namespace {
constexpr uint32_t kScanRequest = 0x61;
constexpr uint32_t kScanWriteMode = 1;
}  // namespace

int usbLinkOpen(uint16_t vendorID, uint16_t productID, const char* serial) {
    USB_CloseDriver();
    return USB_OpenDriver(vendorID, productID, serial) == 1 ? 1 : 0;
}

bool usbLinkReadBlock(uint8_t* block, int64_t length, int64_t* gotLength) {
    if (gotLength != nullptr) *gotLength = 0;
    return usb::readStatusBlock(block, length, gotLength);
}

bool usbLinkWriteRecord(const uint8_t* record, int64_t length, int64_t* outLength) {
    if (outLength != nullptr) *outLength = 0;
    return usb::writeRecord(record, length, outLength);
}

int usbLinkClose() { return USB_CloseDriver(); }

int64_t usbLinkScanIO(uint32_t mode, const uint8_t* writeBuffer, uint32_t writeLength, uint8_t* readBuffer,
                      uint32_t readLength) {
    int64_t moved = 0;
    if (mode == kScanWriteMode) {
        USB_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, kUSBVendorRequestOut, kScanRequest, 0, 0, writeLength,
                            const_cast<uint8_t*>(writeBuffer), &moved);
    } else {
        USB_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, kUSBVendorRequestIn, kScanRequest, 0, 0, readLength, readBuffer,
                            &moved);
    }
    return moved;
}

}  // namespace lumetor::zentrel
