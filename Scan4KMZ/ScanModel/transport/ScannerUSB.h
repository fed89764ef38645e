#pragma once

#include "USBSpecRef.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

struct libusb_context;
struct libusb_device_handle;

namespace lumetor::scan {

namespace scan_usb_state {
constexpr uint32_t OpenFailed = 0;
constexpr uint32_t Initialised = kUSBStateInitialised;
constexpr uint32_t Open = kUSBStateOpen;
constexpr uint32_t Busy = kUSBStateBusy;
}  // namespace scan_usb_state

constexpr uint32_t kScanUSBCarryOverSize = 4 * 1024 * 1024;
constexpr int kScannerUSBInterfaceNumber = 1;
// The vendor requests that send the information query and fetch its answer.
constexpr uint8_t kScannerInfoRequestSend = 0x70;
constexpr uint8_t kScannerInfoRequestFetch = 0x71;

// The scanner's USB handle. It begins with the device link library's USB
// handle, so that ClearEndpointStall and USBGetFirstPipe work on it; there the
// reference count is the count of bytes in the carry-over buffer, which keeps
// what a read did not hand out of a packet.
struct ScanUSBSpecRef {
    USBSpecRef base{};  // base.device is not used by this driver (always none); base.interface is the device
    USBInterfaceRef interfaceRef{};              // interface 1, for the pipe lookup
    libusb_device_handle* openDevice = nullptr;  // owned
    uint8_t* carryBuffer = nullptr;
    uint16_t bulkInPacketSize = 0;
    bool kernelDriverDetached = false;
    bool deviceGone = false;
    libusb_context* context = nullptr;

    uint32_t& carryCount() { return base.refCount; }
};

int ScannerUSB_OpenDriver(uint16_t vendorId, uint16_t productId, const char* serial);
int64_t ScannerUSB_DeviceIOControl(int code, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                   const void* writeBuffer);
int ScannerUSB_CloseDriver();
bool ScannerUSB_IsLinkLost();

IOReturn ScannerUSB_Init(ScanUSBSpecRef** handle, uint16_t vendorId, uint16_t productId, const char* serial);
IOReturn ScannerUSB_Open(ScanUSBSpecRef* handle);
IOReturn ScannerUSB_ControlIO(ScanUSBSpecRef* handle, uint8_t requestType, uint8_t request, uint16_t value,
                              uint16_t index, void* data, uint16_t length);
IOReturn ScannerUSB_BulkWrite(ScanUSBSpecRef* handle, const void* data, uint32_t length);
IOReturn ScannerUSB_BulkRead(ScanUSBSpecRef* handle, void* buffer, uint32_t* length);
IOReturn ScannerUSB_BulkReadLong(ScanUSBSpecRef* handle, void* buffer, uint32_t* length);
IOReturn ScannerUSB_Drain(ScanUSBSpecRef* handle);
IOReturn ScannerUSB_ClearEndpoints(ScanUSBSpecRef* handle);
IOReturn ScannerUSB_Close(ScanUSBSpecRef* handle);
IOReturn ScannerUSB_FreeHandle(ScanUSBSpecRef** handle);

// Every wait of the USB path; tests shorten them.
struct ScannerUSBWaits {
    unsigned bulkWriteMs = 20'000;           // completion of one bulk write
    unsigned bulkReadPacketMs = 200;         // per packet of a data read
    unsigned bulkReadLongPacketMs = 90'000;  // per packet of a status read
    unsigned drainPacketMs = 500;
    // The drain at open ends after this many bytes or this long, whichever
    // comes first, even while the scanner keeps sending.
    size_t drainMaxBytes = 1024 * 1024;
    std::chrono::milliseconds drainMaxTime{2'000};
    unsigned controlMs = 5'000;  // the platform's default for control requests
    int infoPolls = 200;
    std::chrono::milliseconds infoPollPause{50};
};

const ScannerUSBWaits& scannerUSBWaits();
void setScannerUSBWaits(const ScannerUSBWaits& waits);

// The open handle, or null (for tests).
ScanUSBSpecRef* scannerUSBHandle();

}  // namespace lumetor::scan
