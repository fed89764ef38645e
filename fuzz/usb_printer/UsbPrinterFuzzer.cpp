// The printer's USB side against a fuzzed device: the printer list (the
// printer-interface check, the product and serial strings), the open of the
// link (device lookup, interface and endpoint walks, configuration), the
// status read (0x60 prepare, 0x61 fetched until the block of the asked code
// comes), the setting-record write in 0x62 chunks and bulk reads and writes.
// The configuration, interface and endpoint descriptors are fuzzed as libusb
// would hand them over: any count of interfaces, settings and endpoints.
#include "FakeUsbDevice.h"
#include "FuzzBytes.h"
#include "PrinterInfo.h"
#include "USBSpecRef.h"
#include "UsbLinkPath.h"
#include "UsbSupport.h"
#include "Utf8Text.h"
#include "libZentrel.h"

#include <string>
#include <vector>

namespace {

using lumetor::fuzzing::FakeUsbDevice;
using lumetor::fuzzing::FuzzBytes;
namespace usb = lumetor::zentrel::usb;

constexpr uint16_t kVendor = 0x2345;
constexpr uint16_t kProduct = 0x0101;
constexpr char kName[] = "FZ Printer";
constexpr int64_t kMaxBlockLength = 1024;
constexpr uint64_t kMaxRecordLength = 1200;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void walkDescriptors(libusb_device_handle* handle, FuzzBytes& input) {
    for (uint8_t number = 0; number < 4; ++number) {
        USBInterfaceRef* found = USBGetInterfaceInterface(handle, number);
        if (found != nullptr) {
            uint8_t in = 0, out = 0, interrupt = 0, unused = 0;
            if (USBGetInterfaceEndPoints(found, &in, &out, &interrupt, &unused) == kIOReturnSuccess)
                check(in != 0 && (in & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN);
            const uint8_t anyPipe = USBGetFirstPipe(found, static_cast<uint8_t>(input.byte() % 4), kUSBAnyDirn);
            libusb_endpoint_descriptor endpoint{};
            if (usb::findEndpoint(handle, anyPipe, &endpoint)) check(endpoint.bEndpointAddress == anyPipe);
            USBSafeRelease(&found);
            check(found == nullptr);
        }
        (void)USBGetConfiguredInterface(handle, number);
    }
    (void)USBDeviceConfigure(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (usb::setSleepFunction([](usb::milliseconds) {}), true);
    (void)ready;
    FuzzBytes input(data, size);
    FakeUsbDevice device(input, kVendor, kProduct, kName);

    lumetor::usb::PrinterInfo printers;
    for (const auto& entry : printers.detectPrinters({kName})) {
        check(lumetor::platform::isValidUtf8(entry.printerName));
        check(entry.printerURI.rfind("usb:", 0) == 0);
    }
    walkDescriptors(device.handle(), input);

    // The link: opened through the device lookup when it can be, else over a handle made here.
    USBSpecRef made{};
    made.device = device.handle();
    made.m_State = kUSBStateOpen;
    const bool opened = ConnecToUSBPrinter(kVendor, kProduct, kName) == 1;
    if (!opened) g_USBSpecRef = &made;
    while (!input.empty() && !device.gone()) {
        switch (input.byte() % 4) {
        case 0: {
            std::vector<uint8_t> block(static_cast<size_t>(input.inRange(0, kMaxBlockLength)));
            const uint8_t code = input.byte();
            if (block.size() > 4) block[4] = code;
            int64_t got = -1;
            if (usb::readStatusBlock(block.data(), static_cast<int64_t>(block.size()), &got)) {
                check(got > 4 && got <= static_cast<int64_t>(block.size()) && block[4] == code);
            }
            break;
        }
        case 1: {
            const auto record = input.take(input.inRange(0, kMaxRecordLength));
            int64_t delivered = -1;
            const bool written = usb::writeRecord(record.data(), static_cast<int64_t>(record.size()), &delivered);
            check(delivered >= 0 && delivered <= static_cast<int64_t>(record.size()));
            if (written) check(delivered == static_cast<int64_t>(record.size()));
            break;
        }
        case 2: {
            std::vector<uint8_t> buffer(static_cast<size_t>(input.inRange(0, 4096)));
            int64_t moved = -1;
            USB_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, 0, 0, 0, 0, static_cast<uint32_t>(buffer.size()),
                                buffer.data(), &moved);
            check(moved >= 0 && moved <= static_cast<int64_t>(buffer.size()));
            break;
        }
        case 3: {
            auto bytes = input.take(input.inRange(1, 512));
            int64_t moved = -1;
            USB_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, static_cast<uint32_t>(bytes.size()), bytes.data(),
                                &moved);
            check(moved >= 0 && moved <= static_cast<int64_t>(bytes.size()));
            break;
        }
        }
    }
    if (opened)
        USB_CloseDriver();
    else
        g_USBSpecRef = nullptr;
    check(g_USBSpecRef == nullptr);
    return 0;
}
