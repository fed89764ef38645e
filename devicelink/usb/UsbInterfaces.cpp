// Interfaces, their pipes and the device configuration.
#include <new>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

namespace lumetor::zentrel::usb {
namespace {

// Calls `visit` with every interface setting of the device's active
// configuration until it answers true; false when nothing answered true.
bool forEachSetting(libusb_device_handle* device,
                    const std::function<bool(const libusb_interface_descriptor&)>& visit) {
    // Lets callers pass on a handle they have not checked: a missing device simply has no
    // settings, and libusb_get_device is not called with null.
    if (device == nullptr) {
        return false;
    }
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(device), &config) != LIBUSB_SUCCESS) {
        return false;
    }
    bool stopped = false;
    for (uint8_t i = 0; i < config->bNumInterfaces && !stopped; ++i) {
        const libusb_interface& usbInterface = config->interface[i];
        for (int alt = 0; alt < usbInterface.num_altsetting && !stopped; ++alt) {
            // The descriptor belongs to `config`, which is freed right after the walk. A visitor
            // has to copy whatever it needs and must not keep the reference or a pointer into it.
            stopped = visit(usbInterface.altsetting[alt]);
        }
    }
    libusb_free_config_descriptor(config);
    return stopped;
}

}  // namespace

// Calls `use` at most once, for alternate setting 0 of the interface with this number, and tells
// whether it was found. The number is compared with bInterfaceNumber rather than used as an index,
// since interface numbers need not match their position in the configuration.
bool withInterfaceDescriptor(libusb_device_handle* device, uint8_t number,
                             const std::function<void(const libusb_interface_descriptor&)>& use) {
    return forEachSetting(device, [&](const libusb_interface_descriptor& setting) {
        if (setting.bInterfaceNumber != number || setting.bAlternateSetting != 0) {
            return false;
        }
        use(setting);
        return true;
    });
}

// `pipe` is a full endpoint address with its direction bit, so 0x81 and 0x01 are different pipes.
// All alternate settings are searched, not just setting 0. `*endpoint` is written only on a match,
// and the copy's `extra` pointer must not be followed, because the memory it refers to is freed
// with the configuration.
bool findEndpoint(libusb_device_handle* device, uint8_t pipe, libusb_endpoint_descriptor* endpoint) {
    // Zero stands for a pipe that was not found, as in USBGetFirstPipe's answer and the fields
    // IOUSBOpen clears.
    if (pipe == 0) {
        return false;
    }
    return forEachSetting(device, [&](const libusb_interface_descriptor& setting) {
        for (uint8_t i = 0; i < setting.bNumEndpoints; ++i) {
            if (setting.endpoint[i].bEndpointAddress == pipe) {
                *endpoint = setting.endpoint[i];
                return true;
            }
        }
        return false;
    });
}

// Releases the interface only if this handle claimed it, then forgets it either way, so a second
// call does nothing. That lets IOUSBTerminate call it after IOUSBClose already has. The device
// handle itself stays open, and `handle` must not be null.
void releaseHandleInterface(USBSpecRef* handle) {
    if (handle->interface != nullptr && handle->interfaceClaimed) {
        libusb_release_interface(handle->interface, handle->interfaceNumber);
    }
    handle->interface = nullptr;
    handle->interfaceClaimed = false;
}

}  // namespace lumetor::zentrel::usb

using namespace lumetor::zentrel::usb;

namespace {

constexpr uint8_t kUnusedPipeMarker = 255;

// The top bit of an endpoint address gives the direction: 0x81 masked with 0x80 leaves 0x80 and is
// IN, while 0x02 leaves 0 and is OUT. Any direction other than kUSBAnyDirn and kUSBIn is treated
// as OUT.
bool directionMatches(uint8_t endpointAddress, uint8_t direction) {
    if (direction == kUSBAnyDirn) {
        return true;
    }
    bool isIn = (endpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    return isIn == (direction == kUSBIn);
}

}  // namespace

// Answers the address of the first endpoint in setting 0 that has the type and direction, for
// example 0x81, and not its position in the descriptor. The answer is 0 when there is none, which
// is unambiguous because the default endpoint 0 has no endpoint descriptor.
extern "C" uint8_t USBGetFirstPipe(USBInterfaceRef* usbInterface, uint8_t transferType, uint8_t direction) {
    if (usbInterface == nullptr) {
        return 0;
    }
    uint8_t pipe = 0;
    withInterfaceDescriptor(
        usbInterface->device, usbInterface->number, [&](const libusb_interface_descriptor& setting) {
            // Counted with the default pipe, as the pipe numbers are.
            writeDebugLog("#ZD4417Driver: Total Number of EndPoints: %d \n", setting.bNumEndpoints + 1);
            for (uint8_t i = 0; i < setting.bNumEndpoints && pipe == 0; ++i) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[i];
                // The upper bits of bmAttributes carry other properties for some endpoint types,
                // so they are masked off before the comparison.
                uint8_t type = endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
                writeDebugLog(" Pipe Number :  %d \t pipe type : %d EndPoint Number: %d \n", i + 1, type,
                              endpoint.bEndpointAddress & LIBUSB_ENDPOINT_ADDRESS_MASK);
                if (type == transferType && directionMatches(endpoint.bEndpointAddress, direction)) {
                    pipe = endpoint.bEndpointAddress;
                }
            }
        });
    return pipe;
}

// Only the bulk IN pipe is required. Success can come with a bulk OUT or interrupt pipe of 0, so a
// caller must test those before using them. Any output pointer may be null.
extern "C" IOReturn USBGetInterfaceEndPoints(USBInterfaceRef* usbInterface, uint8_t* bulkInPipe, uint8_t* bulkOutPipe,
                                             uint8_t* interruptPipe, uint8_t* unusedPipe) {
    uint8_t bulkIn = USBGetFirstPipe(usbInterface, kUSBBulk, kUSBIn);
    uint8_t bulkOut = USBGetFirstPipe(usbInterface, kUSBBulk, kUSBOut);
    uint8_t interrupt = USBGetFirstPipe(usbInterface, kUSBInterrupt, kUSBIn);
    if (unusedPipe != nullptr) {
        *unusedPipe = kUnusedPipeMarker;
    }
    // The three pipe outputs keep their old values on this path; only `*unusedPipe` has been
    // written by now.
    if (bulkIn == 0) {
        writeDebugLog(" Get the Pipes : Failure; BulkIn : %d \t BulkOut :  %d \t Interrupt :  %d\n", bulkIn, bulkOut,
                      interrupt);
        return kIOReturnError;
    }
    if (bulkInPipe != nullptr) *bulkInPipe = bulkIn;
    if (bulkOutPipe != nullptr) *bulkOutPipe = bulkOut;
    if (interruptPipe != nullptr) *interruptPipe = interrupt;
    writeDebugLog(" Get the Pipes : Success \n");
    writeDebugLog(" BulkIn Pipe : %d \t BulkOut Pipe : %d \t  Interrupt Pipe : %d \t \n", bulkIn, bulkOut, interrupt);
    return kIOReturnSuccess;
}

// The result is allocated here and belongs to the caller, who frees it with USBSafeRelease. It
// borrows `device` without closing it later, and starts unclaimed. Null means that the interface
// is absent or that memory ran out.
extern "C" USBInterfaceRef* USBGetInterfaceInterface(libusb_device_handle* device, uint8_t interfaceNumber) {
    writeDebugLog("*ZD4417LLD : Enter in USBGetInterfaceInterface function !\n");
    USBInterfaceRef* found = nullptr;
    bool present = withInterfaceDescriptor(device, interfaceNumber, [](const libusb_interface_descriptor&) {
        writeDebugLog("*ZD4417LLD : Find an Interface!\n");
    });
    if (present) {
        found = new (std::nothrow) USBInterfaceRef{device, interfaceNumber, false};
    } else {
        writeDebugLog("*ZD4417LLD : Cannot find the specific Interface!\n");
    }
    writeDebugLog("*ZD4417LLD : Exit from USBGetInterfaceInterface function!\n");
    return found;
}

// Claims the interface and gives the claim back before returning, so the result tells whether it
// could be claimed at that moment. A caller that needs to keep the interface has to claim it
// itself.
extern "C" IOReturn USBGetConfiguredInterface(libusb_device_handle* device, uint8_t interfaceNumber) {
    if (device == nullptr) {
        writeDebugLog("#ZD4417Driver:: Device Open failed!\n");
        return kIOReturnBadArgument;
    }
    writeDebugLog("#ZD4417Driver: Configure device : Success \n");
    USBInterfaceRef* usbInterface = USBGetInterfaceInterface(device, interfaceNumber);
    if (usbInterface == nullptr) {
        return kIOReturnNotOpen;
    }
    IOReturn result = resultFromLibusb(libusb_claim_interface(device, interfaceNumber));
    if (result != kIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver:: Interface Open failed!\n");
    } else {
        // Tells USBSafeRelease below that there is a claim to give back. After a failed claim the
        // flag stays false and only the object is deleted.
        usbInterface->claimed = true;
        writeDebugLog("#ZD4417Driver:: Interface Open Success!\n");
    }
    USBSafeRelease(&usbInterface);
    return result;
}

// Selects the configuration at index 0. The index is only a position, while
// libusb_set_configuration wants the bConfigurationValue stored in the descriptor, hence the
// lookup first. No interface may be claimed at this time: libusb then answers busy, which comes
// back as kIOReturnExclusiveAccess.
extern "C" IOReturn USBDeviceConfigure(libusb_device_handle* device) {
    if (device == nullptr) {
        return kIOReturnError;
    }
    libusb_config_descriptor* config = nullptr;
    int status = libusb_get_config_descriptor(libusb_get_device(device), 0, &config);
    if (status != LIBUSB_SUCCESS) {
        return resultFromLibusb(status);
    }
    // Saved before the descriptor is freed, as the call below needs it afterwards.
    uint8_t value = config->bConfigurationValue;
    libusb_free_config_descriptor(config);
    return resultFromLibusb(libusb_set_configuration(device, value));
}

// Releases the claim, if there is one, then deletes the object and clears the caller's pointer, so
// a second call with the same variable does nothing. The device handle must still be open, because
// the release goes through it.
extern "C" void USBSafeRelease(USBInterfaceRef** object) {
    if (object == nullptr || *object == nullptr) {
        return;
    }
    if ((*object)->claimed && (*object)->device != nullptr) {
        libusb_release_interface((*object)->device, (*object)->number);
    }
    delete *object;
    *object = nullptr;
}
