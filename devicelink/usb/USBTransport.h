// The USB transport functions that libZentrel exports under their own names.
#ifndef ZENTREL_USB_USBTRANSPORT_H
#define ZENTREL_USB_USBTRANSPORT_H

#include <stddef.h>
#include <stdint.h>

#include "USBSpecRef.h"

// Declares the C-linkage calls of the USB transport, from opening a printer by ids and serial down
// to pipe transfers and string descriptors; the link's open device is shared through g_USBSpecRef.
// The same functions are also declared in libZentrel.h, which arrives through USBSpecRef.h. A
// signature therefore has to change in both places: C linkage allows no overloads, so a differing
// parameter or return type does not compile.
struct libusb_device;
struct libusb_transfer;

#ifndef ZENTREL_USB_API
// Unlike ZENTREL_API, this does not depend on ZENTREL_BUILDING_LIBRARY; a build that needs another
// visibility can define the macro before the include.
#define ZENTREL_USB_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// IO codes of USB_DeviceIOControl.
#define CM_WRITE_DATA_TO_DEVICE 160u
// These macros reuse the enumerator names of libZentrel.h, so that header must be read first, as
// the include above ensures. Defined earlier, they would turn the enum entry into 161u = 161,
// which is a syntax error.
#define CM_READ_DATA_FROM_DEVICE 161u
#define CM_SEND_REQUEST_TO_DEVICE 162u
#define CM_READ_STATUS_FROM_DEVICE 163u

// Capacity of a serial string buffer (63 characters and the terminator) and of
// a device URI buffer.
#define USB_SERIAL_CAPACITY 64u
// Also defined in libZentrel.h; the preprocessor accepts the repetition only while both
// replacement texts stay identical.
#define USB_DEVICE_URI_CAPACITY 1024u

extern ZENTREL_USB_API USBSpecRef* g_USBSpecRef;

ZENTREL_USB_API int USB_OpenDriver(uint16_t vendorID, uint16_t productID, const char* serial);
ZENTREL_USB_API int USB_CloseDriver(void);
ZENTREL_USB_API int USB_DeviceIOControl(uint32_t code, uint32_t bmRequestType, uint32_t bRequest,
                                        uint32_t wValue, uint32_t wIndex, uint32_t length, void* data,
                                        int64_t* outLength);

ZENTREL_USB_API IOReturn IOUSBInit(USBSpecRef** handle, uint16_t vendorID, uint16_t productID,
                                   const char* serial);
ZENTREL_USB_API IOReturn IOUSBTerminate(USBSpecRef** handle);
ZENTREL_USB_API IOReturn IOUSBOpen(USBSpecRef* handle);
ZENTREL_USB_API IOReturn IOUSBClose(USBSpecRef* handle);
ZENTREL_USB_API IOReturn IOUSBClear(USBSpecRef* handle);

ZENTREL_USB_API IOReturn ControlIO(USBSpecRef* handle, uint8_t bmRequestType, uint8_t bRequest,
                                   uint16_t wValue, uint16_t wIndex, void* data, uint16_t length);
ZENTREL_USB_API IOReturn IOUSBControl(USBSpecRef* handle, USBDeviceRequest* request);
ZENTREL_USB_API IOReturn IOUSBStatus(USBSpecRef* handle, USBDeviceRequest* request);

ZENTREL_USB_API IOReturn IOUSBRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_USB_API IOReturn IOUSBWrite(USBSpecRef* handle, const void* buffer, uint32_t size);
ZENTREL_USB_API int IOUSBReadTimes(void* buffer, uint32_t* size, int count);
ZENTREL_USB_API IOReturn IOUSBRead2(USBSpecRef* handle);
ZENTREL_USB_API IOReturn IOUSBIntRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_USB_API IOReturn IOUSBBulkWrite(USBSpecRef* handle, const void* buffer, uint32_t size);
ZENTREL_USB_API IOReturn IOUSBBulkRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_USB_API void MyCallBackFunction(struct libusb_transfer* transfer);
ZENTREL_USB_API void MyReadCallBackFunction(struct libusb_transfer* transfer);
// Handles of the scanner transport can arrive here too, so only the leading fields they share with
// USBSpecRef may be used.
ZENTREL_USB_API IOReturn ClearEndpointStall(USBSpecRef* handle, uint8_t pipe);

// The open device of the first match (the caller closes it with libusb_close),
// or none.
ZENTREL_USB_API struct libusb_device_handle* USBGetDeviceInterface(uint16_t vendorID, uint16_t productID,
                                                                   const char* serial);
// The device of the first match with a reference the caller drops with
// libusb_unref_device, or none; the device is left closed.
ZENTREL_USB_API struct libusb_device* USBGetMatchingService(uint16_t vendorID, uint16_t productID,
                                                            const char* serial);
ZENTREL_USB_API IOReturn USBGetConfiguredInterface(struct libusb_device_handle* device, uint8_t interfaceNumber);
ZENTREL_USB_API USBInterfaceRef* USBGetInterfaceInterface(struct libusb_device_handle* device,
                                                          uint8_t interfaceNumber);
ZENTREL_USB_API IOReturn USBGetInterfaceEndPoints(USBInterfaceRef* usbInterface, uint8_t* bulkInPipe,
                                                  uint8_t* bulkOutPipe, uint8_t* interruptPipe,
                                                  uint8_t* unusedPipe);
// Takes the kUSB constants, not libusb direction bits: type 2 with direction 1 asks for a bulk
// pipe into the host. The answer is an endpoint address such as 0x81, or 0 for no pipe.
ZENTREL_USB_API uint8_t USBGetFirstPipe(USBInterfaceRef* usbInterface, uint8_t transferType, uint8_t direction);
ZENTREL_USB_API IOReturn USBDeviceConfigure(struct libusb_device_handle* device);
ZENTREL_USB_API void USBSafeRelease(USBInterfaceRef** object);

ZENTREL_USB_API int FetchStringDescriptorWithIndex(struct libusb_device_handle* device, char* destination,
                                                   size_t capacity, uint8_t index);
ZENTREL_USB_API int GetUSBSerialNumber(struct libusb_device_handle* device, char* destination);
ZENTREL_USB_API int GetUSBDeviceURI(struct libusb_device_handle* device, char* destination);
ZENTREL_USB_API int isTargetDevice(const char* uri);
// An escape shrinks from three characters to one byte (%20 becomes a space), so a destination the
// size of the source with its terminator is large enough.
ZENTREL_USB_API int URIFilter(const char* source, char* destination, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif
