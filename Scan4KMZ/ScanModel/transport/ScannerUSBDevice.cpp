// Finding, opening and closing the scanner's USB interface.
#include "DebugLog.h"
#include "ScannerUSB.h"
#include "libZentrel.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <libusb.h>
#include <string>
#include <thread>

namespace lumetor::scan {

namespace {

// A busy interface is tried once more after this pause, then the open fails.
constexpr std::chrono::milliseconds kClaimRetryPause{1'000};
constexpr uint16_t kLanguageUSEnglish = 0x0409;
constexpr size_t kSerialBufferSize = 64;  // the serial compared holds at most 63 characters
constexpr size_t kDescriptorBufferSize = 255;

// The serial string: the low byte of each UTF-16 unit, at most size - 1 of them.
bool ScannerUSB_GetStringDescriptor(libusb_device_handle* device, char* buffer, size_t size, uint8_t index) {
    // Index 0 means that the device has no such string, so it cannot be matched by serial.
    if (index == 0) return false;
    unsigned char raw[kDescriptorBufferSize] = {};
    const int got = libusb_get_string_descriptor(device, index, kLanguageUSEnglish, raw, sizeof raw);
    if (got < 0) {
        writeDebugLog(" Fail to get DeviceRequest!\n");
        return false;
    }
    // Byte 0 holds the descriptor's own length and byte 1 its type, so the text starts at byte 2.
    // With 18 bytes received and 18 in byte 0, the loop copies the bytes at 2, 4 up to 16, which
    // is 8 characters. Taking the smaller length keeps the loop within what was received.
    const size_t length = std::min<size_t>(static_cast<size_t>(got), raw[0]);
    if (length <= 2) return true;
    size_t out = 0;
    // No terminator is written; the caller's zeroed buffer supplies it, and the loop leaves the
    // last byte alone.
    for (size_t i = 2; i < length && out + 1 < size; i += 2) buffer[out++] = static_cast<char>(raw[i]);
    return true;
}

// Looks through the alternate settings of the active configuration. A device whose active
// configuration cannot be read counts as having no such interface.
bool hasInterfaceOne(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) return false;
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

// Returns an open handle that the caller must close, or null. The serial can only be read from an
// opened device, so each device with the right ids is opened in turn and closed again unless it is
// the match.
libusb_device_handle* ScannerUSB_FindDevice(libusb_context* context, uint16_t vendorId, uint16_t productId,
                                            const char* serial) {
    writeDebugLog("To search VID:0x%04x, PID:0x%04x, SerilNumber:%s", vendorId, productId, serial);
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device_handle* match = nullptr;
    // A negative count, which is an error from libusb, skips the loop and ends as no match.
    for (ssize_t i = 0; i < count && match == nullptr; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) != 0 || desc.idVendor != vendorId ||
            desc.idProduct != productId)
            continue;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(list[i], &handle) != 0) continue;
        char found[kSerialBufferSize] = {};
        // The whole serial has to be equal, including case. One longer than 63 characters is cut
        // when read and so does not match its full text.
        if (ScannerUSB_GetStringDescriptor(handle, found, sizeof found, desc.iSerialNumber) &&
            std::strcmp(found, serial) == 0) {
            writeDebugLog("Get the target device \n");
            if (hasInterfaceOne(list[i])) {
                match = handle;
                break;
            }
        }
        libusb_close(handle);
    }
    // Drops the list's references to the devices; the open handle holds its own, so the match
    // stays valid.
    libusb_free_device_list(list, 1);
    return match;
}

// Only the bulk-in pipe is required. The bulk-out and interrupt pipes may come back as 0 and the
// open still succeeds. The handle is filled in after the checks, so a failure leaves its pipe
// fields unchanged.
IOReturn ScannerUSB_GetPipes(ScanUSBSpecRef* handle) {
    USBInterfaceRef* usbInterface = &handle->interfaceRef;
    const uint8_t bulkIn = USBGetFirstPipe(usbInterface, kUSBBulk, kUSBIn);
    const uint8_t bulkOut = USBGetFirstPipe(usbInterface, kUSBBulk, kUSBOut);
    const uint8_t interrupt = USBGetFirstPipe(usbInterface, kUSBInterrupt, kUSBIn);
    const int packetSize = bulkIn == 0 ? 0 : libusb_get_max_packet_size(libusb_get_device(handle->openDevice), bulkIn);
    if (bulkIn == 0 || packetSize <= 0) return kIOReturnError;
    handle->base.bulkInPipe = bulkIn;
    handle->base.bulkOutPipe = bulkOut;
    handle->base.interruptPipe = interrupt;
    handle->bulkInPacketSize = static_cast<uint16_t>(packetSize);
    writeDebugLog(" Get the Pipes : Success \n");
    return kIOReturnSuccess;
}

IOReturn claimInterface(ScanUSBSpecRef* handle) {
    // Detach a kernel driver only when one is bound.
    if (libusb_kernel_driver_active(handle->openDevice, kScannerUSBInterfaceNumber) == 1 &&
        libusb_detach_kernel_driver(handle->openDevice, kScannerUSBInterfaceNumber) == 0)
        handle->kernelDriverDetached = true;
    int r = libusb_claim_interface(handle->openDevice, kScannerUSBInterfaceNumber);
    if (r == LIBUSB_ERROR_BUSY) {
        std::this_thread::sleep_for(kClaimRetryPause);
        r = libusb_claim_interface(handle->openDevice, kScannerUSBInterfaceNumber);
        writeDebugLog("UsbInterfaceInterface:Open USBInterfaceOpen %d\n", r);
    }
    if (r == 0) {
        // The claim is recorded in both the interface reference and the base handle, since the
        // device link library's functions work on these structures.
        handle->interfaceRef.claimed = true;
        handle->base.interfaceClaimed = true;
        return kIOReturnSuccess;
    }
    return r == LIBUSB_ERROR_BUSY ? kIOReturnExclusiveAccess : kIOReturnError;
}

// The interface must already be released or never claimed, because a kernel driver cannot be
// attached to a claimed one. A second call does nothing, as openDevice is null by then;
// ScannerUSB_FreeHandle relies on this after a close.
void releaseDevice(ScanUSBSpecRef* handle) {
    if (handle->openDevice == nullptr) return;
    if (handle->kernelDriverDetached) libusb_attach_kernel_driver(handle->openDevice, kScannerUSBInterfaceNumber);
    handle->kernelDriverDetached = false;
    libusb_close(handle->openDevice);
    handle->openDevice = nullptr;
    handle->base.interface = nullptr;
    handle->base.interfaceClaimed = false;
    handle->interfaceRef = USBInterfaceRef{};
}

}  // namespace

// Finds and opens the device but does not claim its interface; that is left to ScannerUSB_Open. On
// success the caller owns the handle together with its libusb context and releases both through
// ScannerUSB_FreeHandle. On failure whatever was acquired here is released again.
IOReturn ScannerUSB_Init(ScanUSBSpecRef** out, uint16_t vendorId, uint16_t productId, const char* serial) {
    writeDebugLog("Enter in IOUSBInit functions!\n");
    if (out == nullptr) return kIOReturnBadArgument;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return kIOReturnNoDevice;
    libusb_device_handle* device = ScannerUSB_FindDevice(context, vendorId, productId, serial ? serial : "");
    if (device == nullptr) {
        libusb_exit(context);
        *out = nullptr;
        return kIOReturnNoDevice;
    }
    auto* handle = new (std::nothrow) ScanUSBSpecRef;
    if (handle == nullptr) {
        writeDebugLog("ZD4417Driver:Failure to Create device\n");
        libusb_close(device);
        libusb_exit(context);
        return kIOReturnNoMemory;
    }
    // Ownership of the device and the context passes to the handle from here. base.interface is a
    // second pointer to the same device, not another open.
    handle->openDevice = device;
    handle->interfaceRef = USBInterfaceRef{device, kScannerUSBInterfaceNumber, false};
    handle->base.interface = device;
    handle->base.interfaceNumber = kScannerUSBInterfaceNumber;
    handle->base.m_State = scan_usb_state::Initialised;
    handle->base.vendorID = vendorId;
    handle->base.productID = productId;
    handle->context = context;
    *out = handle;
    return kIOReturnSuccess;
}

IOReturn ScannerUSB_Open(ScanUSBSpecRef* handle) {
    if (handle == nullptr) return kIOReturnBadArgument;
    // Allocated before the state is checked, and kept if a later step fails; ScannerUSB_Close
    // frees it.
    if (handle->carryBuffer == nullptr) {
        handle->carryBuffer = static_cast<uint8_t*>(std::calloc(kScanUSBCarryOverSize, 1));
        if (handle->carryBuffer == nullptr) return kIOReturnNoMemory;
    }
    // Opening an open handle again succeeds without a second claim. A handle that is busy or whose
    // open failed is refused below, so a failed open is not repeated on the same handle.
    if (handle->base.m_State == scan_usb_state::Open) return kIOReturnSuccess;
    if (handle->base.m_State != scan_usb_state::Initialised) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device not ready!\n");
        return kUSBStateError;
    }
    IOReturn result = claimInterface(handle);
    if (result != kIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device open failure with errorcode is %d!\n", static_cast<int>(result));
        // The device itself stays open here; ScannerUSB_FreeHandle closes it and puts back a
        // kernel driver that was detached before the claim failed.
        handle->base.m_State = scan_usb_state::OpenFailed;
        return result;
    }
    result = ScannerUSB_GetPipes(handle);
    if (result != kIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device open failure with errorcode is %d!\n", static_cast<int>(result));
        // The release comes before releaseDevice, which may reattach the kernel driver and then
        // closes the device.
        libusb_release_interface(handle->openDevice, kScannerUSBInterfaceNumber);
        releaseDevice(handle);
        handle->base.m_State = scan_usb_state::OpenFailed;
        return result;
    }
    handle->base.m_State = scan_usb_state::Open;
    return kIOReturnSuccess;
}

// Checks the state and sends nothing to the device. The halts are cleared in ScannerUSB_Close.
IOReturn ScannerUSB_ClearEndpoints(ScanUSBSpecRef* handle) {
    if (handle == nullptr) return kIOReturnBadArgument;
    if (handle->base.m_State == scan_usb_state::Open) return kIOReturnSuccess;
    writeDebugLog("#ZD4417Driver: Cannot clear endpoints now!\n");
    return kUSBStateError;
}

IOReturn ScannerUSB_Close(ScanUSBSpecRef* handle) {
    if (handle == nullptr) return kIOReturnBadArgument;
    IOReturn result = kIOReturnBusy;
    if (handle->base.m_State == scan_usb_state::Open) {
        // Clearing the halts needs the open device and the claimed interface, so it comes before
        // the release.
        ClearEndpointStall(&handle->base, handle->base.bulkInPipe);
        ClearEndpointStall(&handle->base, handle->base.bulkOutPipe);
        libusb_release_interface(handle->openDevice, kScannerUSBInterfaceNumber);
        releaseDevice(handle);
        // Back to Initialised, one of the two states in which ScannerUSB_FreeHandle accepts a
        // handle.
        handle->base.m_State = scan_usb_state::Initialised;
        result = kIOReturnSuccess;
    } else if (handle->base.m_State == scan_usb_state::Initialised) {
        result = kIOReturnNotOpen;
    }
    // Done in whatever state the handle is, so a failed open does not keep the 4 MiB. Zeroing the
    // count goes with it, since the bytes it counted are gone.
    std::free(handle->carryBuffer);
    handle->carryBuffer = nullptr;
    handle->carryCount() = 0;
    writeDebugLog("#ZD4417Driver: IOUSBClose return %d!\n", static_cast<int>(result));
    return result;
}

IOReturn ScannerUSB_FreeHandle(ScanUSBSpecRef** handle) {
    if (handle == nullptr || *handle == nullptr) return kIOReturnBadArgument;
    // A handle whose open failed is freed too, or it would leak with its device.
    const uint32_t state = (*handle)->base.m_State;
    if (state != scan_usb_state::Initialised && state != scan_usb_state::OpenFailed) return kUSBStateError;
    // Closes the device if it is still open, as after a failed claim. The context goes last,
    // because libusb requires its devices to be closed before libusb_exit.
    releaseDevice(*handle);
    libusb_exit((*handle)->context);
    delete *handle;
    *handle = nullptr;
    return kIOReturnSuccess;
}

}  // namespace lumetor::scan
