// Percent-decoding of URIs and the test whether a URI names the open printer.
#include <cstring>

#include "DebugLog.h"
#include "USBSpecRef.h"

namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int URIFilter(const char* source, char* destination, size_t capacity) {
    if (source == nullptr || destination == nullptr || capacity == 0) {
        return 0;
    }
    size_t written = 0;
    for (size_t i = 0; source[i] != '\0' && written + 1 < capacity; ++i) {
        int high = source[i] == '%' && source[i + 1] != '\0' ? hexValue(source[i + 1]) : -1;
        int low = high >= 0 && source[i + 2] != '\0' ? hexValue(source[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            destination[written++] = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            destination[written++] = source[i];  // a "%" without two hex digits stays as it is
        }
    }
    destination[written] = '\0';
    return 1;
}

extern "C" int isTargetDevice(const char* uri) {
    if (uri == nullptr || g_USBSpecRef == nullptr) {
        return 0;
    }
    char decoded[USB_DEVICE_URI_CAPACITY] = {};
    URIFilter(uri, decoded, sizeof decoded);
    char serial[USB_SERIAL_CAPACITY] = {};
    int serialRead = GetUSBSerialNumber(g_USBSpecRef->device, serial);
    writeDebugLog("ZentrelModule:From cups uri: %s, len: %lu\n", decoded,
                  static_cast<unsigned long>(std::strlen(decoded)));
    // An unread or empty serial would be found in any text.
    if (serialRead != 1 || serial[0] == '\0') {
        return 0;
    }
    return std::strstr(decoded, serial) != nullptr ? 1 : 0;
}
