// Finding the printer by vendor id, product id and serial string.
#include <cstring>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

namespace {

using namespace lumetor::zentrel::usb;

constexpr size_t kWalkSerialCapacity = 128;
// FetchStringDescriptorWithIndex's answer for a device that did not respond.
constexpr int kDescriptorNotResponding = -1;

// Opens only devices whose descriptor carries the ids, reads their serial
// string and answers the first exact (case-sensitive) match still open.
libusb_device_handle* openMatchingDevice(uint16_t vendorID, uint16_t productID, const char* serial) {
    writeDebugLog("Enter USBGetMatchingService!\n");
    const char* wanted = serial != nullptr ? serial : "";
    libusb_device_handle* match = nullptr;
    forEachDevice([&](libusb_device* device, const libusb_device_descriptor& descriptor) {
        if (descriptor.idVendor != vendorID || descriptor.idProduct != productID) {
            return false;
        }
        libusb_device_handle* handle = nullptr;
        if (openDevice(device, &handle) != kIOReturnSuccess) {
            writeDebugLog("IOCreatePlugInInterfaceForService failed!\n");
            return false;
        }
        char deviceSerial[kWalkSerialCapacity] = {};
        // A device that does not answer is skipped: its empty serial would
        // otherwise pass for a printer that has none.
        bool answered = descriptor.iSerialNumber == 0 ||
                        FetchStringDescriptorWithIndex(handle, deviceSerial, sizeof deviceSerial,
                                                       descriptor.iSerialNumber) != kDescriptorNotResponding;
        if (answered && std::strcmp(deviceSerial, wanted) == 0) {
            match = handle;
            return true;
        }
        libusb_close(handle);
        return false;
    });
    return match;
}

}  // namespace

extern "C" libusb_device_handle* USBGetDeviceInterface(uint16_t vendorID, uint16_t productID, const char* serial) {
    return openMatchingDevice(vendorID, productID, serial);
}

extern "C" libusb_device* USBGetMatchingService(uint16_t vendorID, uint16_t productID, const char* serial) {
    libusb_device_handle* handle = openMatchingDevice(vendorID, productID, serial);
    if (handle == nullptr) {
        return nullptr;
    }
    libusb_device* device = libusb_ref_device(libusb_get_device(handle));
    libusb_close(handle);
    return device;
}
