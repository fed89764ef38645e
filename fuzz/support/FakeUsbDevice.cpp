/*
 * Answers the libusb calls of the program from one fake device whose descriptors and transfers are
 * cut from fuzz input. The constructor uses up the front of the input and then registers the
 * object in g_device, where the C functions at the end look it up and pass descriptor and transfer
 * calls on to it. Transfers go on reading from the same FuzzBytes the caller holds, so the order
 * of calls decides which bytes each reply gets. Once a failure has marked the device as gone,
 * later transfers answer LIBUSB_ERROR_NO_DEVICE.
 */
#include "FakeUsbDevice.h"

#include <cstring>

namespace lumetor::fuzzing {

namespace {

constexpr size_t kMaxInterfaces = 4;
constexpr size_t kMaxSettings = 3;
constexpr size_t kMaxEndpoints = 5;
constexpr uint8_t kDescriptorRequest = LIBUSB_REQUEST_GET_DESCRIPTOR;
constexpr uint8_t kStringType = LIBUSB_DT_STRING;

// Holds one device at a time and does not own it; constructing a second device replaces the first.
FakeUsbDevice* g_device = nullptr;
// Addresses that stand for the opaque libusb objects.
char g_contextTag, g_deviceTag, g_handleTag;

}  // namespace

// Keeps a reference to the input, which must outlive the device. The order of the reads below is
// the input format: adding or moving one changes what every saved input means.
FakeUsbDevice::FakeUsbDevice(FuzzBytes& input, uint16_t vendorId, uint16_t productId, std::string serial)
    : input_(input), serial_(std::move(serial)) {
    descriptor_.bLength = LIBUSB_DT_DEVICE_SIZE;
    descriptor_.bDescriptorType = LIBUSB_DT_DEVICE;
    descriptor_.idVendor = vendorId;
    descriptor_.idProduct = productId;
    // Gives 0 to 2; in USB, index 0 means that the device has no such string.
    descriptor_.iProduct = input.byte() % 3;
    descriptor_.iSerialNumber = input.byte() % 3;
    descriptor_.bNumConfigurations = 1;
    // Only 0xFF makes the configuration unreadable, so an exhausted input, which reads as 0, still
    // yields one.
    configFails_ = input.byte() == 0xFF;
    const int16_t packet = static_cast<int16_t>(input.u16());
    // The remainder keeps the sign of the dividend, so the result lies in -2048 to 2048: -2050
    // gives -1, and 2049 gives 0.
    maxPacketSize_ = packet % 2049;  // libusb answers an error below zero

    // The extra one makes the maximum itself reachable and allows none at all: a byte of 9 gives 9
    // % 5 = 4 interfaces.
    const size_t interfaceCount = input.byte() % (kMaxInterfaces + 1);
    config_.settings.resize(interfaceCount);
    config_.endpoints.resize(interfaceCount);
    for (size_t i = 0; i < interfaceCount; ++i) {
        const size_t settingCount = input.byte() % (kMaxSettings + 1);
        // Each vector gets its final size before references or pointers into it are taken;
        // resizing one later would leave those dangling.
        config_.settings[i].resize(settingCount);
        config_.endpoints[i].resize(settingCount);
        for (size_t a = 0; a < settingCount; ++a) {
            libusb_interface_descriptor& s = config_.settings[i][a];
            s.bLength = LIBUSB_DT_INTERFACE_SIZE;
            s.bDescriptorType = LIBUSB_DT_INTERFACE;
            // Drawn apart from the position i, so numbers may repeat, leave gaps or disagree with
            // the order in the list.
            s.bInterfaceNumber = input.byte() % 4;
            s.bAlternateSetting = input.byte() % 2;
            // An odd byte forces the printer class, so that the printer paths are reached often;
            // otherwise the next byte is the class.
            s.bInterfaceClass = input.flag() ? static_cast<uint8_t>(LIBUSB_CLASS_PRINTER) : input.byte();
            const size_t endpointCount = input.byte() % (kMaxEndpoints + 1);
            auto& endpoints = config_.endpoints[i][a];
            endpoints.resize(endpointCount);
            for (auto& e : endpoints) {
                e.bLength = LIBUSB_DT_ENDPOINT_SIZE;
                e.bDescriptorType = LIBUSB_DT_ENDPOINT;
                e.bEndpointAddress = input.byte();
                e.bmAttributes = input.byte();
                e.wMaxPacketSize = input.u16();
            }
            // Count and pointer must agree with the vector, since a walk over the endpoints has
            // only these to go by.
            s.bNumEndpoints = static_cast<uint8_t>(endpointCount);
            s.endpoint = endpoints.empty() ? nullptr : endpoints.data();
        }
    }
    config_.interfaces.resize(interfaceCount);
    for (size_t i = 0; i < interfaceCount; ++i) {
        config_.interfaces[i].num_altsetting = static_cast<int>(config_.settings[i].size());
        config_.interfaces[i].altsetting = config_.settings[i].empty() ? nullptr : config_.settings[i].data();
    }
    config_.config.bLength = LIBUSB_DT_CONFIG_SIZE;
    config_.config.bDescriptorType = LIBUSB_DT_CONFIG;
    config_.config.bNumInterfaces = static_cast<uint8_t>(interfaceCount);
    config_.config.bConfigurationValue = 1;
    config_.config.interface = config_.interfaces.empty() ? nullptr : config_.interfaces.data();
    // Comes last, so that the libusb calls find a device whose descriptors are complete.
    setFakeUsbDevice(this);
}

FakeUsbDevice::~FakeUsbDevice() {
    // Clears the slot only if it still holds this device, so a newer one stays registered.
    if (g_device == this) setFakeUsbDevice(nullptr);
}

libusb_device* FakeUsbDevice::device() const { return reinterpret_cast<libusb_device*>(&g_deviceTag); }
libusb_device_handle* FakeUsbDevice::handle() const { return reinterpret_cast<libusb_device_handle*>(&g_handleTag); }

// Picks the error with one more input byte: 6 % 4 = 2 gives an overflow, while 7 % 4 = 3 removes
// the device for good. An exhausted input times out and leaves the device present.
int FakeUsbDevice::failureOrTimeout() {
    if (gone_ || input_.empty()) return LIBUSB_ERROR_TIMEOUT;
    switch (input_.byte() % 4) {
    case 0: return LIBUSB_ERROR_TIMEOUT;
    case 1: return LIBUSB_ERROR_PIPE;
    case 2: return LIBUSB_ERROR_OVERFLOW;
    default: gone_ = true; return LIBUSB_ERROR_NO_DEVICE;
    }
}

int FakeUsbDevice::configDescriptor(libusb_config_descriptor** out) {
    // Decided once at construction, so every request gets the same answer; on failure *out is left
    // untouched.
    if (configFails_) return LIBUSB_ERROR_NOT_FOUND;
    *out = &config_.config;
    return LIBUSB_SUCCESS;
}

int FakeUsbDevice::controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, unsigned char* data,
                                   uint16_t length) {
    if (gone_) return LIBUSB_ERROR_NO_DEVICE;
    // Outgoing data is not looked at: the transfer is accepted whole unless the byte is 0xFF.
    // After the input ends it succeeds.
    if ((requestType & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_OUT)
        return input_.byte() == 0xFF ? failureOrTimeout() : length;
    // A string descriptor: now and then the true one, so that a serial can match.
    if (request == kDescriptorRequest && (value >> 8) == kStringType && input_.flag()) {
        // Two header bytes, then each character as a 16-bit little-endian unit whose high byte
        // stays zero. A serial of 10 characters makes 22 bytes; the length byte can hold at most
        // 126 characters (254).
        std::vector<uint8_t> text(2 + 2 * serial_.size());
        text[0] = static_cast<uint8_t>(text.size());
        text[1] = kStringType;
        for (size_t i = 0; i < serial_.size(); ++i) text[2 + 2 * i] = static_cast<uint8_t>(serial_[i]);
        // A short request gets a cut reply, but the first byte still gives the full length.
        const size_t n = std::min<size_t>(text.size(), length);
        if (data != nullptr) std::memcpy(data, text.data(), n);
        return static_cast<int>(n);
    }
    const uint8_t choice = input_.byte();
    // The choice byte is taken before the test for the end, so a choice that was the last byte
    // also ends in a timeout.
    if (input_.empty() || choice == 0xFF) return failureOrTimeout();
    // For a length of 64 one byte sets the size: 200 % 65 = 5. The reply may be shorter still,
    // even empty, when the input runs out.
    const size_t n = std::min<size_t>(input_.inRange(0, length), length);
    return data == nullptr ? 0 : static_cast<int>(input_.takeInto(data, n));
}

int FakeUsbDevice::bulkTransfer(unsigned char endpoint, unsigned char* data, int length, int* transferred) {
    // Set before any return, so that the error paths report zero bytes moved.
    if (transferred != nullptr) *transferred = 0;
    if (gone_) return LIBUSB_ERROR_NO_DEVICE;
    if ((endpoint & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_OUT) {
        if (input_.byte() == 0xFF) return failureOrTimeout();
        if (transferred != nullptr) *transferred = length;
        return 0;
    }
    if (input_.empty()) return LIBUSB_ERROR_TIMEOUT;
    const uint8_t choice = input_.byte();
    if (choice == 0xFF) return failureOrTimeout();
    // Mostly whole packets, now and then a short one or a burst past the request (an overflow).
    size_t n = static_cast<size_t>(length);
    // Below 0x40 the size is drawn from 0 to length; other choices ask for the full length, which
    // the remaining input may cut short.
    if (choice < 0x40) n = input_.inRange(0, static_cast<uint64_t>(length));
    const size_t got = input_.takeInto(data, n);
    if (transferred != nullptr) *transferred = static_cast<int>(got);
    // Reached for 0xF0 to 0xFE, as 0xFF has returned above. The error comes with data already
    // copied and counted, and never more than length bytes are written.
    if (choice >= 0xF0) return LIBUSB_ERROR_OVERFLOW;
    return 0;
}

void setFakeUsbDevice(FakeUsbDevice* device) { g_device = device; }

}  // namespace lumetor::fuzzing

using lumetor::fuzzing::g_device;

// The libusb calls the program makes, answered by the fake device.
extern "C" {

int libusb_init(libusb_context** context) {
    if (context != nullptr) *context = reinterpret_cast<libusb_context*>(&lumetor::fuzzing::g_contextTag);
    return 0;
}
void libusb_exit(libusb_context*) {}
const char* libusb_error_name(int) { return "fake"; }

// The array has a null entry after the last device, as libusb's own list does;
// libusb_free_device_list must release it with delete[].
ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list) {
    const ssize_t count = g_device != nullptr ? 1 : 0;
    auto* devices = new libusb_device* [2] {};
    if (count == 1) devices[0] = g_device->device();
    *list = devices;
    return count;
}
void libusb_free_device_list(libusb_device** list, int) { delete[] list; }
// No counting is needed, because the pointer is the address of a static tag and not an allocated
// object.
libusb_device* libusb_ref_device(libusb_device* device) { return device; }
void libusb_unref_device(libusb_device*) {}
uint8_t libusb_get_bus_number(libusb_device*) { return 1; }
uint8_t libusb_get_device_address(libusb_device*) { return 2; }

int libusb_get_device_descriptor(libusb_device*, libusb_device_descriptor* descriptor) {
    if (g_device == nullptr) return LIBUSB_ERROR_NO_DEVICE;
    *descriptor = g_device->descriptor();
    return 0;
}
// Succeeds even after the device has gone, since only a null g_device is tested; the loss shows in
// the transfers.
int libusb_open(libusb_device*, libusb_device_handle** handle) {
    if (g_device == nullptr) return LIBUSB_ERROR_NO_DEVICE;
    *handle = g_device->handle();
    return 0;
}
void libusb_close(libusb_device_handle*) {}
libusb_device* libusb_get_device(libusb_device_handle*) { return g_device != nullptr ? g_device->device() : nullptr; }

int libusb_get_active_config_descriptor(libusb_device*, libusb_config_descriptor** config) {
    return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE : g_device->configDescriptor(config);
}
int libusb_get_config_descriptor(libusb_device*, uint8_t, libusb_config_descriptor** config) {
    return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE : g_device->configDescriptor(config);
}
// Nothing to free: the descriptor belongs to the FakeUsbDevice and stays valid until that is
// destroyed.
void libusb_free_config_descriptor(libusb_config_descriptor*) {}
int libusb_get_max_packet_size(libusb_device*, unsigned char) {
    return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE : g_device->maxPacketSize();
}

int libusb_kernel_driver_active(libusb_device_handle*, int) { return 0; }
int libusb_detach_kernel_driver(libusb_device_handle*, int) { return 0; }
int libusb_attach_kernel_driver(libusb_device_handle*, int) { return 0; }
int libusb_claim_interface(libusb_device_handle*, int) { return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE : 0; }
int libusb_release_interface(libusb_device_handle*, int) { return 0; }
int libusb_set_configuration(libusb_device_handle*, int) { return 0; }
int libusb_clear_halt(libusb_device_handle*, unsigned char) { return 0; }

// The index and the timeout are ignored, so a timeout error comes back at once without waiting.
int libusb_control_transfer(libusb_device_handle*, uint8_t requestType, uint8_t request, uint16_t value, uint16_t,
                            unsigned char* data, uint16_t length, unsigned int) {
    return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE
                               : g_device->controlTransfer(requestType, request, value, data, length);
}
int libusb_bulk_transfer(libusb_device_handle*, unsigned char endpoint, unsigned char* data, int length,
                         int* transferred, unsigned int) {
    return g_device == nullptr ? LIBUSB_ERROR_NO_DEVICE : g_device->bulkTransfer(endpoint, data, length, transferred);
}
// Shares the bulk path, so interrupt and bulk endpoints draw on the same input in call order.
int libusb_interrupt_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data, int length,
                              int* transferred, unsigned int timeout) {
    return libusb_bulk_transfer(handle, endpoint, data, length, transferred, timeout);
}

// The asynchronous calls are not reached by the fuzzed paths: each fails.
libusb_transfer* libusb_alloc_transfer(int) { return nullptr; }
void libusb_free_transfer(libusb_transfer*) {}
int libusb_submit_transfer(libusb_transfer*) { return LIBUSB_ERROR_NOT_SUPPORTED; }
int libusb_cancel_transfer(libusb_transfer*) { return LIBUSB_ERROR_NOT_SUPPORTED; }
int libusb_handle_events_completed(libusb_context*, int*) { return LIBUSB_ERROR_NOT_SUPPORTED; }

}  // extern "C"
