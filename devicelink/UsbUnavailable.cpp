// Built only while devicelink/usb/ is absent: the three USB functions the link
// calls use answer failure, so every USB link fails cleanly. None of them is
// exported: the version script names the USB functions only with the transport.

#include "libZentrel.h"

extern "C" {

int USB_OpenDriver(uint16_t, uint16_t, const char*) { return 0; }

int USB_CloseDriver(void) { return 0; }

int USB_DeviceIOControl(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, void*, int64_t* outCount) {
    if (outCount != nullptr) *outCount = 0;
    return static_cast<int16_t>(kIOReturnNoDevice & 0xFFFF);
}

}  // extern "C"
