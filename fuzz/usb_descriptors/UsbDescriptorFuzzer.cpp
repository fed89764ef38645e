// String descriptors and URIs as a device or a caller may hand them over:
// decoding stays within the bytes received and the descriptor's own length,
// and URIFilter within the capacity it is given.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "USBSpecRef.h"
#include "UsbSupport.h"
#include "Utf8Text.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copied so that the sanitizers see any read past the bytes received.
    std::vector<uint8_t> received(data, data + size);
    std::string text = lumetor::zentrel::usb::decodeStringDescriptor(received.data(), received.size());
    size_t limit = size == 0 ? 0 : std::min<size_t>(received[0], size);
    check(text.size() == (limit > 2 ? (limit - 1) / 2 : 0));
    for (size_t i = 0; i < text.size(); ++i) check(static_cast<uint8_t>(text[i]) == received[2 + 2 * i]);
    (void)lumetor::platform::isValidUtf8(text);

    if (size == 0) return 0;
    size_t capacity = received[0] % 32;
    std::string source(reinterpret_cast<const char*>(data) + 1, size - 1);
    source = source.substr(0, source.find('\0'));
    std::vector<char> out(capacity + 1, '#');
    int answer = URIFilter(source.c_str(), capacity == 0 ? nullptr : out.data(), capacity);
    check(answer == (capacity > 0 ? 1 : 0));
    check(out[capacity] == '#');
    if (capacity > 0) {
        size_t length = std::strlen(out.data());
        check(length < capacity && length <= source.size());
    }
    return 0;
}
