/* libZentrel: the printer link. Opens one printer by device URI (USB or network),
 * reads numbered 64-byte status blocks, writes setting records and closes the
 * link. One link per process, kept in the variables below; the library takes no
 * locks, so the caller must never have two threads inside it at once.
 *
 * Every name here is exported with C linkage under its own name. */
#ifndef LIBZENTREL_H
#define LIBZENTREL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "DebugLog.h"
#include "ZentrelExport.h"

ZENTREL_BEGIN_C

/* ---- Link state ------------------------------------------------------------ */

/* The USB handle of the link; its layout belongs to the USB transport. */
typedef struct USBSpecRef USBSpecRef;

ZENTREL_API extern bool flagUSBDevice;       /* link kind: true USB, false network */
ZENTREL_API extern USBSpecRef* g_USBSpecRef; /* the open USB device, or null */
ZENTREL_API extern char g_Address[256];      /* network address text */
ZENTREL_API extern char g_enStr[256];        /* interface (scope) name, or empty */
ZENTREL_API extern uint16_t g_PortNumber;    /* 49999 while open, 0 after close */
ZENTREL_API extern int reverse_sock;         /* UDP socket, -1 when closed */
ZENTREL_API extern int forward_sock;         /* TCP socket, -1 when closed */

/* ---- Link calls ------------------------------------------------------------ */

/* 1 when the link named by deviceURI is open, 0 on failure. */
ZENTREL_API int VLMOpenFile(const char* deviceURI);

/* Reads the status block whose code is in block[4] into block[0..length).
 * length must be 5..64. gotLength is meaningful only when the answer is true. */
ZENTREL_API bool VLMReadFile(uint8_t* block, int64_t length, int64_t* gotLength);

/* Writes one setting record. */
ZENTREL_API bool VLMWriteFile(const uint8_t* record, int64_t length, int64_t* outLength);

/* 1 when a link was closed, 0 when no USB device was open. */
ZENTREL_API int VLMCloseFile(void);

/* Raw transfer: mode 1 writes writeBuffer, modes 0, 2 and 3 read into
 * readBuffer; a mode above 3 moves nothing. Answers the count moved. */
ZENTREL_API int64_t VLMScanIO(uint32_t mode, const uint8_t* writeBuffer, uint32_t writeLength, uint8_t* readBuffer,
                              uint32_t readLength);

/* USB_CloseDriver, then USB_OpenDriver; answers the open's result. */
ZENTREL_API int ConnecToUSBPrinter(uint16_t vendorID, uint16_t productID, const char* serial);

ZENTREL_API int IsLittleEndian(void);

/* ---- Network transport ----------------------------------------------------- */

/* IO codes shared by the network and the USB switch. */
enum {
    CM_WRITE_DATA_TO_DEVICE = 160,
    CM_READ_DATA_FROM_DEVICE = 161,
    CM_SEND_REQUEST_TO_DEVICE = 162,
    CM_READ_STATUS_FROM_DEVICE = 163
};

ZENTREL_API int NET_OpenDriver(const char* address, int port, const char* scope);
/* Code 160: TCP write of buffer; code 161: one status exchange into buffer.
 * The four middle arguments are ignored (they mirror USB_DeviceIOControl). */
ZENTREL_API int NET_DeviceIOControl(int code, uint32_t bmRequestType, uint32_t bRequest, uint32_t wValue,
                                    uint32_t wIndex, uint32_t length, void* buffer, int64_t* outCount);
ZENTREL_API int NET_CloseDriver(void);

ZENTREL_API bool InitUDPConnect(const char* address, const char* scope);
ZENTREL_API int InitUDPConnect_IPv4(uint32_t addressHostOrder);
ZENTREL_API int InitUDPConnect_IPv6(const char* address, const char* scope);
/* One status exchange: sends block[4], receives one datagram from the printer. */
ZENTREL_API long UDPRead(uint8_t* block, uint32_t length);
ZENTREL_API void CloseUDPConnect(void);

ZENTREL_API bool InitTCPConnect(const char* address, uint16_t port, const char* scope);
ZENTREL_API int InitTCPConnect_IPv4(uint32_t addressHostOrder, uint16_t port);
ZENTREL_API int InitTCPConnect_IPv6(const char* address, uint16_t port, const char* scope);
ZENTREL_API long TCPWrite(const uint8_t* buffer, long length);
ZENTREL_API long TCPRead(uint8_t* buffer, uint32_t size);
ZENTREL_API long TCPRead2(uint8_t* buffer, uint32_t size);
ZENTREL_API void CloseTCPConnect(void);

/* Interface index of a scope (interface) name, 0 for a null or unknown name. */
ZENTREL_API uint32_t getScopeID(const char* scope);

/* ---- USB transport (implemented in devicelink/usb/) -------------------------- */

/* Result codes of the USB layer (the values IOKit gives them). */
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
#define kUSBStateError ((IOReturn)0xE0000001)

struct libusb_device;
struct libusb_device_handle;
struct libusb_transfer;

/* One interface of an opened device; defined by the USB transport
 * (devicelink/usb/USBSpecRef.h), as is the layout of USBSpecRef. */
typedef struct USBInterfaceRef USBInterfaceRef;

/* Capacity of a serial string buffer (63 characters and the terminator) and of
 * a device URI buffer. */
#define USB_SERIAL_CAPACITY 64u
#define USB_DEVICE_URI_CAPACITY 1024u

/* One control request with its time-outs in milliseconds. */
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

ZENTREL_API int USB_OpenDriver(uint16_t vendorID, uint16_t productID, const char* serial);
ZENTREL_API int USB_CloseDriver(void);
ZENTREL_API int USB_DeviceIOControl(uint32_t code, uint32_t bmRequestType, uint32_t bRequest, uint32_t wValue,
                                    uint32_t wIndex, uint32_t length, void* data, int64_t* outCount);

ZENTREL_API IOReturn IOUSBInit(USBSpecRef** handle, uint16_t vendorID, uint16_t productID, const char* serial);
ZENTREL_API IOReturn IOUSBTerminate(USBSpecRef** handle);
ZENTREL_API IOReturn IOUSBOpen(USBSpecRef* handle);
ZENTREL_API IOReturn IOUSBClose(USBSpecRef* handle);
ZENTREL_API IOReturn IOUSBClear(USBSpecRef* handle);

ZENTREL_API IOReturn ControlIO(USBSpecRef* handle, uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                               uint16_t wIndex, void* data, uint16_t length);
ZENTREL_API IOReturn IOUSBControl(USBSpecRef* handle, USBDeviceRequest* request);
ZENTREL_API IOReturn IOUSBStatus(USBSpecRef* handle, USBDeviceRequest* request);

ZENTREL_API IOReturn IOUSBRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_API IOReturn IOUSBWrite(USBSpecRef* handle, const void* buffer, uint32_t size);
ZENTREL_API int IOUSBReadTimes(void* buffer, uint32_t* size, int count);
ZENTREL_API IOReturn IOUSBRead2(USBSpecRef* handle);
ZENTREL_API IOReturn IOUSBIntRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_API IOReturn IOUSBBulkWrite(USBSpecRef* handle, const void* buffer, uint32_t size);
ZENTREL_API IOReturn IOUSBBulkRead(USBSpecRef* handle, void* buffer, uint32_t* size);
ZENTREL_API void MyCallBackFunction(struct libusb_transfer* transfer);
ZENTREL_API void MyReadCallBackFunction(struct libusb_transfer* transfer);
ZENTREL_API IOReturn ClearEndpointStall(USBSpecRef* handle, uint8_t pipeRef);

/* The open device of the first match (the caller closes it with libusb_close),
 * or null. */
ZENTREL_API struct libusb_device_handle* USBGetDeviceInterface(uint16_t vendorID, uint16_t productID,
                                                               const char* serial);
/* The device of the first match with a reference the caller drops with
 * libusb_unref_device, or null; the device is left closed. */
ZENTREL_API struct libusb_device* USBGetMatchingService(uint16_t vendorID, uint16_t productID, const char* serial);
ZENTREL_API IOReturn USBGetConfiguredInterface(struct libusb_device_handle* device, uint8_t interfaceNumber);
ZENTREL_API USBInterfaceRef* USBGetInterfaceInterface(struct libusb_device_handle* device, uint8_t interfaceNumber);
ZENTREL_API IOReturn USBGetInterfaceEndPoints(USBInterfaceRef* interface, uint8_t* bulkIn, uint8_t* bulkOut,
                                              uint8_t* interruptIn, uint8_t* unused);
ZENTREL_API uint8_t USBGetFirstPipe(USBInterfaceRef* interface, uint8_t transferType, uint8_t direction);
ZENTREL_API IOReturn USBDeviceConfigure(struct libusb_device_handle* device);
ZENTREL_API void USBSafeRelease(USBInterfaceRef** object);

/* Writes at most capacity - 1 characters and a terminator. */
ZENTREL_API int FetchStringDescriptorWithIndex(struct libusb_device_handle* device, char* destination, size_t capacity,
                                               uint8_t index);
/* destination: USB_SERIAL_CAPACITY bytes. */
ZENTREL_API int GetUSBSerialNumber(struct libusb_device_handle* device, char* destination);
/* destination: USB_DEVICE_URI_CAPACITY bytes. */
ZENTREL_API int GetUSBDeviceURI(struct libusb_device_handle* device, char* destination);
ZENTREL_API int isTargetDevice(const char* uri);
/* Percent-decodes source; writes at most capacity - 1 bytes and a terminator. */
ZENTREL_API int URIFilter(const char* source, char* destination, size_t capacity);

ZENTREL_END_C

#endif
