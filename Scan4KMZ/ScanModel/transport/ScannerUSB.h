#pragma once

#include <chrono>
#include <cstdint>

struct libusb_context;
struct libusb_device_handle;

// IOKit result codes, kept as the values the rest of the system knows.
constexpr uint32_t kScanIOReturnSuccess = 0;
constexpr uint32_t kScanIOReturnError = 0xE00002BC;
constexpr uint32_t kScanIOReturnNoMemory = 0xE00002BD;
constexpr uint32_t kScanIOReturnNoDevice = 0xE00002C0;
constexpr uint32_t kScanIOReturnBadArgument = 0xE00002C2;
constexpr uint32_t kScanIOReturnExclusiveAccess = 0xE00002C5;
constexpr uint32_t kScanIOReturnNotOpen = 0xE00002CD;
constexpr uint32_t kScanIOReturnBusy = 0xE00002D5;
constexpr uint32_t kScanIOReturnTimeout = 0xE00002D6;
constexpr uint32_t kScanIOReturnOverrun = 0xE00002E8;
constexpr uint32_t kScanIOUSBPipeStalled = 0xE000404F;
constexpr uint32_t kScanIOUSBTransactionTimeout = 0xE0004051;
constexpr uint32_t kScanUSBStateError = 0xE0000001;

namespace scan_usb_state {
constexpr uint32_t OpenFailed = 0;
constexpr uint32_t Initialised = 1;
constexpr uint32_t Open = 2;
constexpr uint32_t Busy = 4;
}  // namespace scan_usb_state

constexpr uint32_t kScanUSBCarryOverSize = 4 * 1024 * 1024;
constexpr int kScannerUSBInterfaceNumber = 1;

// The scanner's USB handle. The leading fields follow the device link
// library's USB handle; the carry-over buffer keeps bytes of a packet that a
// read did not hand out.
struct ScanUSBSpecRef {
    void* deviceInterface = nullptr;  // not used by this driver
    libusb_device_handle* interface = nullptr;
    uint8_t bulkInPipe = 0;  // endpoint addresses
    uint8_t bulkOutPipe = 0;
    uint8_t interruptPipe = 0;
    uint32_t m_State = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t carryCount = 0;
    uint8_t* carryBuffer = nullptr;
    uint16_t bulkInPacketSize = 0;
    bool kernelDriverDetached = false;
    bool deviceGone = false;
    libusb_context* context = nullptr;
};

int ScannerUSB_OpenDriver(uint16_t vendorId, uint16_t productId, const char* serial);
int64_t ScannerUSB_DeviceIOControl(int code, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                   const void* writeBuffer);
int ScannerUSB_CloseDriver();
bool ScannerUSB_IsLinkLost();

uint32_t ScannerUSB_Init(ScanUSBSpecRef** handle, uint16_t vendorId, uint16_t productId, const char* serial);
uint32_t ScannerUSB_Open(ScanUSBSpecRef* handle);
uint32_t ScannerUSB_ControlIO(ScanUSBSpecRef* handle, uint8_t requestType, uint8_t request, uint16_t value,
                              uint16_t index, void* data, uint16_t length);
uint32_t ScannerUSB_BulkWrite(ScanUSBSpecRef* handle, const void* data, uint32_t length);
uint32_t ScannerUSB_BulkRead(ScanUSBSpecRef* handle, void* buffer, uint32_t* length);
uint32_t ScannerUSB_BulkReadLong(ScanUSBSpecRef* handle, void* buffer, uint32_t* length);
uint32_t ScannerUSB_Drain(ScanUSBSpecRef* handle);
uint32_t ScannerUSB_ClearEndpoints(ScanUSBSpecRef* handle);
uint32_t ScannerUSB_Close(ScanUSBSpecRef* handle);
uint32_t ScannerUSB_FreeHandle(ScanUSBSpecRef** handle);

// Every wait of the USB path; tests shorten them.
struct ScannerUSBWaits {
    unsigned bulkWriteMs = 20'000;           // completion of one bulk write
    unsigned bulkReadPacketMs = 200;         // per packet of a data read
    unsigned bulkReadLongPacketMs = 90'000;  // per packet of a status read
    unsigned drainPacketMs = 500;
    unsigned controlMs = 5'000;              // the platform's default for control requests
    int infoPolls = 200;
    std::chrono::milliseconds infoPollPause{50};
};

const ScannerUSBWaits& scannerUSBWaits();
void setScannerUSBWaits(const ScannerUSBWaits& waits);

// The open handle, or null (for tests).
ScanUSBSpecRef* scannerUSBHandle();
