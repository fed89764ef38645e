// Internal helpers of the USB transport shared by its source files and by the
// USB printer list: the libusb context, the error table, the replaceable sleep
// and string-descriptor decoding. Not exported from libZentrel.
#pragma once

#include <libusb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "USBSpecRef.h"

namespace lumetor::zentrel::usb {

using std::chrono::milliseconds;

// The process-wide libusb context, created on first use; null when libusb
// cannot start.
libusb_context* context();
// Ends the context so that the next context() starts afresh (tests only).
void resetContextForTesting();

// libusb error or transfer status -> result code, one table each.
IOReturn resultFromLibusb(int libusbError);
IOReturn resultFromTransferStatus(libusb_transfer_status status);

// Opens a device; a permission failure gets its own log line.
IOReturn openDevice(libusb_device* device, libusb_device_handle** handle);

// Every wait of the transport goes through here so that tests can count the
// waits instead of sleeping.
using SleepFunction = std::function<void(milliseconds)>;
void sleepFor(milliseconds duration);
// Replaces the sleep; an empty function restores the real one. Answers the old one.
SleepFunction setSleepFunction(SleepFunction sleep);

// The text of a string descriptor: the low byte of each UTF-16 unit at offsets
// 2, 4, ... below the descriptor's length byte and below the bytes received.
std::string decodeStringDescriptor(const uint8_t* bytes, size_t received);

// Reads string descriptor `index` (language 0x0409) with the given time-out,
// asking for `length` bytes into `buffer`, which holds at least that many.
// Answers the libusb count of bytes received or a libusb error.
int readStringDescriptor(libusb_device_handle* device, uint8_t index, milliseconds timeout, uint8_t* buffer,
                         uint16_t length);

// Calls `use` with the descriptor of interface `number` at alternate setting 0
// of the device's active configuration; false when there is none.
bool withInterfaceDescriptor(libusb_device_handle* device, uint8_t number,
                             const std::function<void(const libusb_interface_descriptor&)>& use);

// The descriptor of the endpoint with address `pipe` in the device's active
// configuration; false when it has no such endpoint.
bool findEndpoint(libusb_device_handle* device, uint8_t pipe, libusb_endpoint_descriptor* endpoint);

// Releases the handle's claimed interface, if any, and forgets it.
void releaseHandleInterface(USBSpecRef* handle);

// Walks the attached devices with their device descriptors (read without
// opening them); `visit` answers true to stop the walk. False when the list
// of devices cannot be had.
bool forEachDevice(const std::function<bool(libusb_device*, const libusb_device_descriptor&)>& visit);

inline constexpr uint16_t kLanguageUSEnglish = 0x0409;
inline constexpr milliseconds kControlTimeout{1000};

}  // namespace lumetor::zentrel::usb
