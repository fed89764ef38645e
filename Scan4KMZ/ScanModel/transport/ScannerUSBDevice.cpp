// Finding, opening and closing the scanner's USB interface.
#include "ScannerShared.h"
#include "ScannerUSB.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <libusb.h>
#include <string>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kClaimRetryPause{1'000};
constexpr unsigned kDescriptorTimeoutMs = 1'000;
constexpr uint16_t kLanguageUSEnglish = 0x0409;
constexpr size_t kSerialBufferSize = 64;  // the serial compared holds at most 63 characters
constexpr size_t kDescriptorBufferSize = 255;

// The serial string: the low byte of each UTF-16 unit, at most size - 1 of them.
bool ScannerUSB_GetStringDescriptor(libusb_device_handle* device, char* buffer, size_t size, uint8_t index)
{
    if (index == 0)
        return false;
    unsigned char raw[kDescriptorBufferSize] = {};
    const int got = libusb_get_string_descriptor(device, index, kLanguageUSEnglish, raw, sizeof raw);
    if (got < 0) {
        writeDebugLog(" Fail to get DeviceRequest!\n");
        return false;
    }
    const size_t length = std::min<size_t>(static_cast<size_t>(got), raw[0]);
    if (length <= 2)
        return true;
    size_t out = 0;
    for (size_t i = 2; i < length && out + 1 < size; i += 2)
        buffer[out++] = static_cast<char>(raw[i]);
    return true;
}

bool hasInterfaceOne(libusb_device* device)
{
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return false;
    bool found = false;
    for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
        for (int a = 0; a < config->interface[i].num_altsetting; ++a) {
            const int number = config->interface[i].altsetting[a].bInterfaceNumber;
            writeDebugLog("Found interface: [%d]\n", number);
            if (number == kScannerUSBInterfaceNumber) {
                found = true;
                break;
            }
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

// The first endpoint of the given transfer type and direction on interface 1.
uint8_t firstEndpoint(libusb_device* device, uint8_t transferType, uint8_t direction, uint16_t* packetSize)
{
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return 0;
    uint8_t address = 0;
    for (int i = 0; i < config->bNumInterfaces && address == 0; ++i) {
        const libusb_interface_descriptor& alt = config->interface[i].altsetting[0];
        if (config->interface[i].num_altsetting < 1 || alt.bInterfaceNumber != kScannerUSBInterfaceNumber)
            continue;
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& ep = alt.endpoint[e];
            if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == transferType
                && (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == direction) {
                writeDebugLog(" Pipe Number :  %d \t pipe type : %d EndPoint Number: %d \n", e + 1, transferType,
                              ep.bEndpointAddress & 0x0F);
                address = ep.bEndpointAddress;
                if (packetSize != nullptr)
                    *packetSize = ep.wMaxPacketSize;
                break;
            }
        }
    }
    libusb_free_config_descriptor(config);
    return address;
}

libusb_device_handle* ScannerUSB_FindDevice(libusb_context* context, uint16_t vendorId, uint16_t productId,
                                            const char* serial)
{
    writeDebugLog("To search VID:0x%04x, PID:0x%04x, SerilNumber:%s", vendorId, productId, serial);
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device_handle* match = nullptr;
    for (ssize_t i = 0; i < count && match == nullptr; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) != 0 || desc.idVendor != vendorId || desc.idProduct != productId)
            continue;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(list[i], &handle) != 0)
            continue;
        char found[kSerialBufferSize] = {};
        if (ScannerUSB_GetStringDescriptor(handle, found, sizeof found, desc.iSerialNumber)
            && std::strcmp(found, serial) == 0) {
            writeDebugLog("Get the target device \n");
            if (hasInterfaceOne(list[i])) {
                match = handle;
                break;
            }
        }
        libusb_close(handle);
    }
    libusb_free_device_list(list, 1);
    return match;
}

uint32_t ScannerUSB_GetPipes(ScanUSBSpecRef* handle)
{
    libusb_device* device = libusb_get_device(handle->interface);
    uint16_t packetSize = 0;
    const uint8_t bulkIn = firstEndpoint(device, LIBUSB_TRANSFER_TYPE_BULK, LIBUSB_ENDPOINT_IN, &packetSize);
    const uint8_t bulkOut = firstEndpoint(device, LIBUSB_TRANSFER_TYPE_BULK, LIBUSB_ENDPOINT_OUT, nullptr);
    const uint8_t interrupt = firstEndpoint(device, LIBUSB_TRANSFER_TYPE_INTERRUPT, LIBUSB_ENDPOINT_IN, nullptr);
    if (bulkIn == 0 || packetSize == 0)
        return kScanIOReturnError;
    handle->bulkInPipe = bulkIn;
    handle->bulkOutPipe = bulkOut;
    handle->interruptPipe = interrupt;
    handle->bulkInPacketSize = packetSize;
    writeDebugLog(" Get the Pipes : Success \n");
    return kScanIOReturnSuccess;
}

uint32_t claimInterface(ScanUSBSpecRef* handle)
{
    // Detach a kernel driver only when one is bound.
    if (libusb_kernel_driver_active(handle->interface, kScannerUSBInterfaceNumber) == 1
        && libusb_detach_kernel_driver(handle->interface, kScannerUSBInterfaceNumber) == 0)
        handle->kernelDriverDetached = true;
    int r = libusb_claim_interface(handle->interface, kScannerUSBInterfaceNumber);
    if (r == LIBUSB_ERROR_BUSY) {
        std::this_thread::sleep_for(kClaimRetryPause);
        r = libusb_claim_interface(handle->interface, kScannerUSBInterfaceNumber);
        writeDebugLog("UsbInterfaceInterface:Open USBInterfaceOpen %d\n", r);
    }
    if (r == 0)
        return kScanIOReturnSuccess;
    return r == LIBUSB_ERROR_BUSY ? kScanIOReturnExclusiveAccess : kScanIOReturnError;
}

void releaseDevice(ScanUSBSpecRef* handle)
{
    if (handle->interface == nullptr)
        return;
    if (handle->kernelDriverDetached)
        libusb_attach_kernel_driver(handle->interface, kScannerUSBInterfaceNumber);
    handle->kernelDriverDetached = false;
    libusb_close(handle->interface);
    handle->interface = nullptr;
}

}  // namespace

uint32_t ScannerUSB_Init(ScanUSBSpecRef** out, uint16_t vendorId, uint16_t productId, const char* serial)
{
    writeDebugLog("Enter in IOUSBInit functions!\n");
    if (out == nullptr)
        return kScanIOReturnBadArgument;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0)
        return kScanIOReturnNoDevice;
    libusb_device_handle* device = ScannerUSB_FindDevice(context, vendorId, productId, serial ? serial : "");
    if (device == nullptr) {
        libusb_exit(context);
        *out = nullptr;
        return kScanIOReturnNoDevice;
    }
    auto* handle = new (std::nothrow) ScanUSBSpecRef;
    if (handle == nullptr) {
        writeDebugLog("ZD4417Driver:Failure to Create device\n");
        libusb_close(device);
        libusb_exit(context);
        return kScanIOReturnNoMemory;
    }
    handle->interface = device;
    handle->m_State = scan_usb_state::Initialised;
    handle->vendorId = vendorId;
    handle->productId = productId;
    handle->context = context;
    *out = handle;
    return kScanIOReturnSuccess;
}

uint32_t ScannerUSB_Open(ScanUSBSpecRef* handle)
{
    if (handle == nullptr)
        return kScanIOReturnBadArgument;
    if (handle->carryBuffer == nullptr) {
        handle->carryBuffer = static_cast<uint8_t*>(std::calloc(kScanUSBCarryOverSize, 1));
        if (handle->carryBuffer == nullptr)
            return kScanIOReturnNoMemory;
    }
    if (handle->m_State == scan_usb_state::Open)
        return kScanIOReturnSuccess;
    if (handle->m_State != scan_usb_state::Initialised) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device not ready!\n");
        return kScanUSBStateError;
    }
    uint32_t result = claimInterface(handle);
    if (result != kScanIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device open failure with errorcode is %d!\n", static_cast<int>(result));
        handle->m_State = scan_usb_state::OpenFailed;
        return result;
    }
    result = ScannerUSB_GetPipes(handle);
    if (result != kScanIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device open failure with errorcode is %d!\n", static_cast<int>(result));
        libusb_release_interface(handle->interface, kScannerUSBInterfaceNumber);
        releaseDevice(handle);
        handle->m_State = scan_usb_state::OpenFailed;
        return result;
    }
    handle->m_State = scan_usb_state::Open;
    return kScanIOReturnSuccess;
}

uint32_t ScannerUSB_ClearEndpoints(ScanUSBSpecRef* handle)
{
    if (handle == nullptr)
        return kScanIOReturnBadArgument;
    if (handle->m_State == scan_usb_state::Open)
        return kScanIOReturnSuccess;
    writeDebugLog("#ZD4417Driver: Cannot clear endpoints now!\n");
    return kScanUSBStateError;
}

uint32_t ScannerUSB_Close(ScanUSBSpecRef* handle)
{
    if (handle == nullptr)
        return kScanIOReturnBadArgument;
    uint32_t result = kScanIOReturnBusy;
    if (handle->m_State == scan_usb_state::Open) {
        libusb_clear_halt(handle->interface, handle->bulkInPipe);
        if (handle->bulkOutPipe != 0)
            libusb_clear_halt(handle->interface, handle->bulkOutPipe);
        libusb_release_interface(handle->interface, kScannerUSBInterfaceNumber);
        releaseDevice(handle);
        handle->m_State = scan_usb_state::Initialised;
        result = kScanIOReturnSuccess;
    } else if (handle->m_State == scan_usb_state::Initialised) {
        result = kScanIOReturnNotOpen;
    }
    std::free(handle->carryBuffer);
    handle->carryBuffer = nullptr;
    handle->carryCount = 0;
    writeDebugLog("#ZD4417Driver: IOUSBClose return %d!\n", static_cast<int>(result));
    return result;
}

uint32_t ScannerUSB_FreeHandle(ScanUSBSpecRef** handle)
{
    if (handle == nullptr || *handle == nullptr)
        return kScanIOReturnBadArgument;
    // A handle whose open failed is freed too, or it would leak with its device.
    const uint32_t state = (*handle)->m_State;
    if (state != scan_usb_state::Initialised && state != scan_usb_state::OpenFailed)
        return kScanUSBStateError;
    releaseDevice(*handle);
    libusb_exit((*handle)->context);
    delete *handle;
    *handle = nullptr;
    return kScanIOReturnSuccess;
}
