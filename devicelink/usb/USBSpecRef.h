// The layout of the USB handle of the printer link and of an interface.
//
// The scanner transport keeps its own handle whose leading fields are laid out
// exactly as here, so that ClearEndpointStall, IOUSBStatus and USBGetFirstPipe
// work on either. Keep the order of the leading fields.
#ifndef ZENTREL_USB_USBSPECREF_H
#define ZENTREL_USB_USBSPECREF_H

#include <stdbool.h>
#include <stdint.h>

#include "libZentrel.h"

#ifdef __cplusplus
extern "C" {
#endif

// m_State values.
#define kUSBStateInitialised 1u
#define kUSBStateOpen 2u
#define kUSBStateBusy 4u

// Transfer types and directions as USBGetFirstPipe takes them.
#define kUSBControl 0u
#define kUSBBulk 2u
#define kUSBInterrupt 3u
#define kUSBOut 0u
#define kUSBIn 1u
#define kUSBAnyDirn 3u

// bmRequestType of a vendor request to the device, host to device and back.
#define kUSBVendorRequestOut 0x40u
#define kUSBVendorRequestIn 0xC0u

// One interface of an opened device, as USBGetInterfaceInterface finds it. A
// pipe reference is the endpoint address (0x81, 0x02, ...); 0 means no pipe.
struct USBInterfaceRef {
    struct libusb_device_handle* device;  // not owned
    uint8_t number;
    bool claimed;  // released by USBSafeRelease
};

struct USBSpecRef {
    struct libusb_device_handle* device;     // the matched device, owned by the handle
    struct libusb_device_handle* interface;  // the device whose claimed interface the bulk,
                                             // interrupt and pipe operations use; the link never sets it
    uint8_t bulkInPipe;                      // endpoint addresses, 0 for none
    uint8_t bulkOutPipe;
    uint8_t interruptPipe;
    uint32_t m_State;
    uint16_t vendorID;
    uint16_t productID;
    uint32_t refCount;
    // Beyond the shared leading fields.
    uint8_t interfaceNumber;  // of `interface`
    bool interfaceClaimed;    // released when the handle closes
    // The serial the handle was made for, so that a second init for another
    // printer with the same ids is refused.
    char serial[64];
};

#ifdef __cplusplus
}
#endif

#endif
