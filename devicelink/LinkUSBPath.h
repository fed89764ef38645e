// The USB path of the link calls, kept apart from the network path; the work is
// done by the USB transport in devicelink/usb/.
#pragma once

#include <cstdint>

namespace lumetor::zentrel {

int usbLinkOpen(uint16_t vendorID, uint16_t productID, const char* serial);
bool usbLinkReadBlock(uint8_t* block, int64_t length, int64_t* gotLength);
bool usbLinkWriteRecord(const uint8_t* record, int64_t length, int64_t* outLength);
int usbLinkClose();
int64_t usbLinkScanIO(uint32_t mode, const uint8_t* writeBuffer, uint32_t writeLength, uint8_t* readBuffer,
                      uint32_t readLength);

}  // namespace lumetor::zentrel
