#pragma once
// One USB device made of fuzz input, behind the libusb calls the program
// makes (FakeUsbDevice.cpp defines them, standing in for libusb's own in every
// target that links lumetor_fuzz_fake_usb). The configuration descriptor is
// built once from the input's front; every control reply and every bulk-in
// packet is then cut from what follows, in sizes the input picks, so that short
// packets, stalls and a device that goes away all occur.

#include "FuzzBytes.h"

#include <libusb.h>

#include <string>
#include <vector>

namespace lumetor::fuzzing {

struct FakeUsbConfig {
    libusb_config_descriptor config{};
    std::vector<libusb_interface> interfaces;
    std::vector<std::vector<libusb_interface_descriptor>> settings;
    std::vector<std::vector<std::vector<libusb_endpoint_descriptor>>> endpoints;
};

class FakeUsbDevice {
public:
    // Builds the descriptors from the input's front; the rest feeds the replies.
    FakeUsbDevice(FuzzBytes& input, uint16_t vendorId, uint16_t productId, std::string serial);
    ~FakeUsbDevice();
    FakeUsbDevice(const FakeUsbDevice&) = delete;
    FakeUsbDevice& operator=(const FakeUsbDevice&) = delete;

    libusb_device* device() const;
    libusb_device_handle* handle() const;

    // Called by the fake libusb functions.
    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, unsigned char* data, uint16_t length);
    int bulkTransfer(unsigned char endpoint, unsigned char* data, int length, int* transferred);
    int configDescriptor(libusb_config_descriptor** out);
    int maxPacketSize() const { return maxPacketSize_; }
    const libusb_device_descriptor& descriptor() const { return descriptor_; }
    bool gone() const { return gone_; }

private:
    int failureOrTimeout();

    FuzzBytes& input_;
    FakeUsbConfig config_;
    libusb_device_descriptor descriptor_{};
    std::string serial_;
    int maxPacketSize_ = 0;
    bool configFails_ = false;
    bool gone_ = false;
};

// The device the fake libusb answers for; null answers "no device".
void setFakeUsbDevice(FakeUsbDevice* device);

}  // namespace lumetor::fuzzing
