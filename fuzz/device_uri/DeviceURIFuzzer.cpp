// The device URI parser over any text a stored preference or a caller may
// hold: every field it fills ends within its capacity, a USB URI it accepts
// reads back the same when written out again, and a network address or scope
// it accepts is a piece of the text that holds no terminator.
#include "DeviceURI.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace lumetor::zentrel;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

template <size_t N>
size_t terminatedLength(const char (&field)[N]) {
    const void* end = std::memchr(field, '\0', N);
    check(end != nullptr);
    return static_cast<size_t>(static_cast<const char*>(end) - field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DeviceURI uri = parseDeviceURI(text.c_str());
    const std::string_view seen(text.c_str());  // the parser sees the text up to its first zero
    const size_t serial = terminatedLength(uri.serial);
    const size_t address = terminatedLength(uri.address);
    const size_t scope = terminatedLength(uri.scope);
    check((uri.kind == LinkKind::USB) == (seen.find("usb") != std::string_view::npos));
    if (seen.find("file") != std::string_view::npos) check(uri.status == DeviceURIStatus::NamesAFile);
    if (uri.status != DeviceURIStatus::Ok) return 0;
    if (uri.kind == LinkKind::USB) {
        check(seen.find(std::string_view(uri.serial, serial)) != std::string_view::npos);
        char again[kSerialCapacity + 32];
        std::snprintf(again, sizeof again, "usb:%u,%u,%s", uri.vendorID, uri.productID, uri.serial);
        const DeviceURI reread = parseDeviceURI(again);
        check(reread.status == DeviceURIStatus::Ok && reread.vendorID == uri.vendorID &&
              reread.productID == uri.productID && std::strcmp(reread.serial, uri.serial) == 0);
    } else {
        check(address > 0 && seen.find(std::string_view(uri.address, address)) != std::string_view::npos);
        if (scope > 0) check(seen.find(std::string_view(uri.scope, scope)) != std::string_view::npos);
    }
    return 0;
}
