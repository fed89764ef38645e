// String descriptors: serial strings and the descriptive device URI.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

namespace lumetor::zentrel::usb {
namespace {

constexpr uint8_t kStandardDeviceIn = 0x80;  // device to host, standard, device
// A descriptor states its length in one byte, so 255 covers the longest one.
constexpr uint16_t kStringDescriptorRequestLength = 255;
constexpr size_t kStringDescriptorBufferSize = 256;
constexpr milliseconds kNotRespondingDelay{200};
constexpr size_t kUriPartCapacity = 256;

}  // namespace

// Bytes 06 03 41 00 42 00 give a limit of 6, so offsets 2 and 4 are taken and the text is "AB".
// Taking the smaller of the stated and received lengths keeps a short answer from being read past
// its end.
std::string decodeStringDescriptor(const uint8_t* bytes, size_t received) {
    std::string text;
    if (bytes == nullptr || received < 1) {
        return text;
    }
    size_t limit = std::min<size_t>(bytes[0], received);
    for (size_t offset = 2; offset < limit; offset += 2) {
        text.push_back(static_cast<char>(bytes[offset]));
    }
    return text;
}

// The request value holds the descriptor type in its high byte and the index in its low byte:
// string 2 is asked for as 0x0302.
int readStringDescriptor(libusb_device_handle* device, uint8_t index, milliseconds timeout, uint8_t* buffer,
                         uint16_t length) {
    return libusb_control_transfer(device, kStandardDeviceIn, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                   static_cast<uint16_t>((LIBUSB_DT_STRING << 8) | index), kLanguageUSEnglish, buffer,
                                   length, static_cast<unsigned>(timeout.count()));
}

}  // namespace lumetor::zentrel::usb

using namespace lumetor::zentrel::usb;

extern "C" int FetchStringDescriptorWithIndex(libusb_device_handle* device, char* destination, size_t capacity,
                                              uint8_t index) {
    if (device == nullptr || destination == nullptr || capacity == 0) {
        return 0;
    }
    uint8_t buffer[kStringDescriptorBufferSize] = {};
    int received = readStringDescriptor(device, index, kControlTimeout, buffer, kStringDescriptorRequestLength);
    if (received < 0) {
        IOReturn result = resultFromLibusb(received);
        writeDebugLog(" Fail to get DeviceRequest [%d]!\n", result);
        // The pause gives the device time before the caller tries again; -1 tells this case apart
        // from a string that cannot be had.
        if (result == kIOReturnNotResponding || result == kIOUSBTransactionTimeout) {
            sleepFor(kNotRespondingDelay);
            return -1;
        }
        return 0;
    }
    // Two header bytes come before the text, so fewer than three means there is no character.
    if (received < 3 || buffer[0] < 3) {
        return 0;
    }
    std::string text = decodeStringDescriptor(buffer, static_cast<size_t>(received));
    if (text.empty()) {
        return 0;
    }
    // A 255-byte descriptor yields at most 127 characters, so a capacity of 128 or more does not
    // cut the text.
    size_t copied = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), copied);
    destination[copied] = '\0';
    return 1;
}

// `destination` must hold USB_SERIAL_CAPACITY bytes. The -1 of an unresponsive device is folded
// into 0 here, while GetUSBDeviceURI passes it on.
extern "C" int GetUSBSerialNumber(libusb_device_handle* device, char* destination) {
    if (device == nullptr || destination == nullptr) {
        return 0;
    }
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(libusb_get_device(device), &descriptor) != LIBUSB_SUCCESS ||
        descriptor.iSerialNumber == 0) {
        return 0;
    }
    return FetchStringDescriptorWithIndex(device, destination, USB_SERIAL_CAPACITY, descriptor.iSerialNumber) == 1 ? 1
                                                                                                                   : 0;
}

extern "C" int GetUSBDeviceURI(libusb_device_handle* device, char* destination) {
    if (device == nullptr || destination == nullptr) {
        return 0;
    }
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(libusb_get_device(device), &descriptor) != LIBUSB_SUCCESS) {
        return 0;
    }
    const uint8_t indexes[] = {descriptor.iManufacturer, descriptor.iProduct, descriptor.iSerialNumber};
    char parts[3][kUriPartCapacity] = {};
    // All three strings are required, and `destination` stays untouched until they have been read.
    for (size_t i = 0; i < 3; ++i) {
        if (indexes[i] == 0) {
            return 0;  // the device names no such string
        }
        int answer = FetchStringDescriptorWithIndex(device, parts[i], kUriPartCapacity, indexes[i]);
        if (answer != 1) {
            return answer;
        }
    }
    const char* manufacturer = parts[0];
    const char* product = parts[1];
    size_t manufacturerLength = std::strlen(manufacturer);
    // For "ACME Laser 1" the skip is min(5, 12), leaving "Laser 1". For a product that is just
    // "ACME" it is min(5, 4), which stops at the terminator instead of passing it.
    if (std::strncmp(product, manufacturer, manufacturerLength) == 0) {
        // "ACME" + "ACME Laser 1": leave out the maker and the separator after it.
        product += std::min(manufacturerLength + 1, std::strlen(product));
    }
    std::snprintf(destination, USB_DEVICE_URI_CAPACITY, "usb://%s/%s?serial=%s", manufacturer, product, parts[2]);
    return 1;
}
