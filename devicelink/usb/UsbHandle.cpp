// Life of the USBSpecRef handle and the open and close of the printer link.
#include <cstring>
#include <new>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace lumetor::zentrel::usb;

extern "C" {
// The one link shared by USB_OpenDriver, USB_CloseDriver and USB_DeviceIOControl. It is null while
// no printer is open, and no lock in these functions protects it.
USBSpecRef* g_USBSpecRef = nullptr;
}

namespace {

constexpr int kOpenAttempts = 3;
constexpr milliseconds kOpenRetryDelay{300};

// A null serial is treated as an empty one, since strncmp and strncpy must not be given null.
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

bool handleIsFor(const USBSpecRef& handle, uint16_t vendorID, uint16_t productID, const char* serial) {
    return handle.vendorID == vendorID && handle.productID == productID &&
           std::strncmp(handle.serial, orEmpty(serial), sizeof handle.serial) == 0;
}

}  // namespace

// Creates the handle, or shares the one already in `*handle` by raising its refCount. A new handle
// ends in kUSBStateInitialised and still needs IOUSBOpen before it accepts requests. Each
// successful call needs its own IOUSBTerminate.
extern "C" IOReturn IOUSBInit(USBSpecRef** handle, uint16_t vendorID, uint16_t productID, const char* serial) {
    writeDebugLog("Enter in IOUSBInit functions!\n");
    if (handle == nullptr) {
        return kIOReturnBadArgument;
    }
    if (*handle != nullptr) {
        // Another printer may be held under this variable: share only the same one.
        if (!handleIsFor(**handle, vendorID, productID, serial)) {
            // The held handle and its count stay as they were, so the current owner is not
            // disturbed by the refused request.
            return kUSBStateError;
        }
        (*handle)->refCount += 1;
        return kIOReturnSuccess;
    }
    libusb_device_handle* device = USBGetDeviceInterface(vendorID, productID, serial);
    if (device == nullptr) {
        *handle = nullptr;
        return kIOReturnNoDevice;
    }
    auto* created = new (std::nothrow) USBSpecRef{};
    if (created == nullptr) {
        // The opened device has no owner yet at this point, so it has to be closed here or it
        // would stay open.
        libusb_close(device);
        writeDebugLog("ZD4417Driver:Failure to Create device\n");
        return kIOReturnNoMemory;
    }
    created->device = device;
    created->m_State = kUSBStateInitialised;
    created->vendorID = vendorID;
    created->productID = productID;
    created->refCount = 1;
    // Copies at most one byte less than the array holds. The last byte keeps the zero from
    // `USBSpecRef{}`, so the string is terminated even when a long serial is cut.
    std::strncpy(created->serial, orEmpty(serial), sizeof created->serial - 1);
    *handle = created;
    return kIOReturnSuccess;
}

// Gives up one reference and destroys the handle with the last one. After two IOUSBInit calls, the
// first call here lowers refCount from 2 to 1, answers kUSBStateError and leaves `*handle` set;
// the second closes the device, deletes the handle and answers kIOReturnSuccess.
extern "C" IOReturn IOUSBTerminate(USBSpecRef** handle) {
    if (handle == nullptr || *handle == nullptr) {
        writeDebugLog("CLOSE DEVICE: Invalid USB handle!\n");
        return kIOReturnBadArgument;
    }
    USBSpecRef* held = *handle;
    if (held->refCount > 1) {
        held->refCount -= 1;
        return kUSBStateError;
    }
    // Synchronous transfers leave nothing pending on pipe zero to abort.
    releaseHandleInterface(held);
    // Comes after releaseHandleInterface because a claimed interface has to be released while its
    // device handle is still open.
    if (held->device != nullptr) {
        libusb_close(held->device);
    }
    delete held;
    *handle = nullptr;
    return kIOReturnSuccess;
}

// Changes only the handle's own state and sends nothing to the device. An already open handle is
// answered with success before the pipes are cleared, so a repeated open keeps the selected
// interface and its pipes.
extern "C" IOReturn IOUSBOpen(USBSpecRef* handle) {
    if (handle == nullptr) {
        writeDebugLog(" Pipe SetUp : Failure \n");
        return kIOReturnBadArgument;
    }
    if (handle->m_State == kUSBStateOpen) {
        return kIOReturnSuccess;
    }
    if (handle->m_State != kUSBStateInitialised) {
        writeDebugLog("#ZD4417Driver: IOUSBOpen Device not ready!\n");
        writeDebugLog(" Pipe SetUp : Failure \n");
        return kUSBStateError;
    }
    handle->bulkInPipe = 0;
    handle->bulkOutPipe = 0;
    handle->interruptPipe = 0;
    handle->interface = nullptr;
    handle->interfaceClaimed = false;
    handle->m_State = kUSBStateOpen;
    return kIOReturnSuccess;
}

extern "C" IOReturn IOUSBClose(USBSpecRef* handle) {
    IOReturn result = kIOReturnBadArgument;
    if (handle != nullptr) {
        switch (handle->m_State) {
        case kUSBStateOpen:
            writeDebugLog(" Close Intercae : Success \n");
            if (handle->interface != nullptr) {
                releaseHandleInterface(handle);
                handle->m_State = kUSBStateInitialised;
            }
            result = kIOReturnSuccess;
            break;
        // A handle that was never opened, or was closed already, gives kIOReturnNotOpen. The
        // remaining states, such as kUSBStateBusy during a request, give kIOReturnBusy and leave
        // the interface alone.
        case kUSBStateInitialised: result = kIOReturnNotOpen; break;
        default: result = kIOReturnBusy; break;
        }
    }
    writeDebugLog("#ZD4417Driver: IOUSBClose return %d!\n", result);
    return result;
}

extern "C" IOReturn IOUSBClear(USBSpecRef* handle) {
    if (handle == nullptr || handle->m_State != kUSBStateOpen) {
        writeDebugLog("#ZD4417Driver: Cannot clear endpoints now!\n");
        return handle == nullptr ? kIOReturnBadArgument : kUSBStateError;
    }
    return kIOReturnSuccess;  // nothing stays queued on pipe zero between requests
}

// Answers 1 when the link is open and 0 otherwise. Calling it again for the same printer raises
// the handle's refCount through IOUSBInit, and IOUSBOpen then finds the handle already open.
extern "C" int USB_OpenDriver(uint16_t vendorID, uint16_t productID, const char* serial) {
    IOReturn result = IOUSBInit(&g_USBSpecRef, vendorID, productID, serial);
    writeDebugLog("Vendor ID is %d and Product ID is %d\n", vendorID, productID);
    // Only a missing device is worth waiting for, such as a printer still appearing on the bus;
    // other failures end the loop at once. With 3 attempts there are at most two pauses of 300 ms,
    // so an absent printer costs 600 ms on top of the searches.
    for (int attempt = 1; attempt < kOpenAttempts && result == kIOReturnNoDevice; ++attempt) {
        sleepFor(kOpenRetryDelay);
        result = IOUSBInit(&g_USBSpecRef, vendorID, productID, serial);
        writeDebugLog("IOUSBInit result: 0x%08x\n*******\n", static_cast<unsigned>(result));
    }
    if (result != kIOReturnSuccess) {
        return 0;
    }
    result = IOUSBOpen(g_USBSpecRef);
    writeDebugLog("OpenDevice return code is %08x\n", static_cast<unsigned>(result));
    return result == kIOReturnSuccess ? 1 : 0;
}

// Answers 0 when no link is open, so it may be called without checking first.
extern "C" int USB_CloseDriver(void) {
    if (g_USBSpecRef == nullptr) {
        return 0;
    }
    IOUSBClose(g_USBSpecRef);
    USBSpecRef* handle = g_USBSpecRef;
    // IOUSBTerminate gets a local copy to clear, and the global is reset separately below.
    // `handle` may already be deleted afterwards and must not be used again.
    IOReturn result = IOUSBTerminate(&handle);
    g_USBSpecRef = nullptr;
    writeDebugLog(" CloseDriver: IOUSBTerminate return code is %08x", static_cast<unsigned>(result));
    return result == kIOReturnSuccess ? 1 : 0;
}
