// The USB handle of the printer link and the result codes of the USB layer.
//
// The scanner transport keeps its own handle whose leading fields are laid out
// exactly as here, so that ClearEndpointStall, IOUSBStatus and USBGetFirstPipe
// work on either. Keep the order of the leading fields.
#ifndef ZENTREL_USB_USBSPECREF_H
#define ZENTREL_USB_USBSPECREF_H

#include <stdbool.h>
#include <stdint.h>

struct libusb_device_handle;

#ifdef __cplusplus
extern "C" {
#endif

// Result codes, with the values the rest of the system compares against.
typedef int32_t IOReturn;
#define kIOReturnSuccess ((IOReturn)0)
#define kIOReturnError ((IOReturn)0xE00002BC)
#define kIOReturnNoMemory ((IOReturn)0xE00002BD)
#define kIOReturnNoDevice ((IOReturn)0xE00002C0)
#define kIOReturnBadArgument ((IOReturn)0xE00002C2)
#define kIOReturnExclusiveAccess ((IOReturn)0xE00002C5)
#define kIOReturnNotOpen ((IOReturn)0xE00002CD)
#define kIOReturnBusy ((IOReturn)0xE00002D5)
#define kIOReturnTimeout ((IOReturn)0xE00002D6)
#define kIOReturnOverrun ((IOReturn)0xE00002E8)
#define kIOReturnNotResponding ((IOReturn)0xE00002ED)
#define kIOUSBPipeStalled ((IOReturn)0xE000404F)
#define kIOUSBTransactionTimeout ((IOReturn)0xE0004051)
// This layer's own code: wrong handle state, or the handle is still referenced.
#define kUSBStateError ((IOReturn)0xE0000001)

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

// One interface of an opened device, as USBGetInterfaceInterface finds it. A
// pipe reference is the endpoint address (0x81, 0x02, ...); 0 means no pipe.
typedef struct USBInterfaceRef {
    struct libusb_device_handle* device;  // not owned
    uint8_t number;
    bool claimed;  // released by USBSafeRelease
} USBInterfaceRef;

typedef struct USBSpecRef {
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
} USBSpecRef;

// A control request with its time-outs in milliseconds.
typedef struct USBDeviceRequest {
    uint8_t bmRequestType;
    uint8_t bRequest;
    uint16_t wValue;
    uint16_t wIndex;
    uint16_t wLength;
    void* pData;
    uint32_t wLenDone;
    uint32_t noDataTimeout;
    uint32_t completionTimeout;
} USBDeviceRequest;

#ifdef __cplusplus
}
#endif

#endif
