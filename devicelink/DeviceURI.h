// The parse of a device URI: "usb:" vendor "," product "," serial, or a URL
// whose host is a numeric address, "[" address "%" interface "]" for a scoped
// IPv6 address. No name is resolved.
#pragma once

#include <net/if.h>

#include <cstddef>
#include <cstdint>

namespace lumetor::zentrel {

enum class LinkKind { USB, Network };

enum class DeviceURIStatus {
    Ok,
    Refused,     // not a form the link can open
    NamesAFile,  // holds "file" anywhere
};

constexpr size_t kSerialCapacity = 64;    // 63 characters and the terminator
constexpr size_t kAddressCapacity = 256;  // 255 characters and the terminator

struct DeviceURI {
    DeviceURIStatus status = DeviceURIStatus::Refused;
    // Decided before anything else is checked: USB when the text holds "usb".
    LinkKind kind = LinkKind::Network;
    uint16_t vendorID = 0;
    uint16_t productID = 0;
    char serial[kSerialCapacity] = {};
    char address[kAddressCapacity] = {};
    char scope[IF_NAMESIZE] = {};  // empty when the address has none
};

// text must not be null.
DeviceURI parseDeviceURI(const char* text);

}  // namespace lumetor::zentrel
