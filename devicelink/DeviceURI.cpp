/*
 * parseDeviceURI settles the link kind, then hands a view of the text to one of three parsers,
 * unless the text names a file. Each parser cuts the view at its delimiters, copies the pieces
 * into the fixed fields of DeviceURI and returns the status. A refusal can come after some fields
 * are filled, so they count only when the status is Ok.
 */
#include "DeviceURI.h"

#include <string.h>

#include <string_view>

namespace lumetor::zentrel {

namespace {

constexpr std::string_view kUSBScheme = "usb:";

// Copies text into a fixed field; false (nothing copied) when it does not fit.
template <size_t N>
bool copyBounded(char (&field)[N], std::string_view text) {
    // A length equal to N is refused too, since the terminator needs a place: 63 characters fit a
    // field of 64, 64 do not.
    if (text.size() >= N) return false;
    memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return true;
}

// A decimal number at the start of text, cut to 16 bits; 0 when there is none.
uint16_t readDecimal(std::string_view& text) {
    uint32_t value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        // Masking at each digit keeps the product far below the 32-bit limit however long the
        // number is; 65537 ends as 1.
        value = (value * 10 + static_cast<uint32_t>(text.front() - '0')) & 0xFFFF;
        text.remove_prefix(1);
    }
    return static_cast<uint16_t>(value);
}

// The text after the next ','; false when there is none.
bool skipPastComma(std::string_view& text) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    text.remove_prefix(comma + 1);
    return true;
}

DeviceURIStatus parseUSB(std::string_view text, DeviceURI& uri) {
    // The scheme may stand anywhere in the text. "usb:1208,514,A1" gives vendor 1208, product 514
    // and serial "A1"; the serial is all that follows the second comma, further commas included,
    // and may be empty.
    size_t start = text.find(kUSBScheme);
    if (start == std::string_view::npos) return DeviceURIStatus::Refused;
    text.remove_prefix(start + kUSBScheme.size());
    uri.vendorID = readDecimal(text);
    if (!skipPastComma(text)) return DeviceURIStatus::Refused;
    uri.productID = readDecimal(text);
    if (!skipPastComma(text)) return DeviceURIStatus::Refused;
    // A cut serial string could match another printer.
    return copyBounded(uri.serial, text) ? DeviceURIStatus::Ok : DeviceURIStatus::Refused;
}

// "[" address "%" interface "]": the interface name runs to the "]".
DeviceURIStatus parseScoped(std::string_view text, DeviceURI& uri) {
    size_t open = text.find('[');
    if (open == std::string_view::npos) return DeviceURIStatus::Refused;
    size_t percent = text.find('%', open + 1);
    if (percent == std::string_view::npos) return DeviceURIStatus::Refused;
    // Each search starts past the previous delimiter, so the lengths below cannot wrap.
    // "[fe80::1%en0]" has them at 0, 8 and 12, giving "fe80::1" and "en0".
    size_t close = text.find(']', percent + 1);
    if (close == std::string_view::npos) return DeviceURIStatus::Refused;
    std::string_view address = text.substr(open + 1, percent - open - 1);
    std::string_view scope = text.substr(percent + 1, close - percent - 1);
    if (address.empty() || scope.empty()) return DeviceURIStatus::Refused;
    if (!copyBounded(uri.address, address) || !copyBounded(uri.scope, scope)) return DeviceURIStatus::Refused;
    return DeviceURIStatus::Ok;
}

// The host of scheme "://" [userinfo "@"] host [":" port] [path]; an IPv6
// literal without its brackets.
DeviceURIStatus parsePlain(std::string_view text, DeviceURI& uri) {
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return DeviceURIStatus::Refused;
    std::string_view authority = text.substr(schemeEnd + 3);
    // Cut first, so that an '@' or ':' in the path or query is not taken for part of the
    // authority.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    // Brackets are handled apart because the colons of an IPv6 literal would otherwise end the
    // host: "[::1]:80" gives "::1".
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return DeviceURIStatus::Refused;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty() || !copyBounded(uri.address, host)) return DeviceURIStatus::Refused;
    return DeviceURIStatus::Ok;
}

}  // namespace

DeviceURI parseDeviceURI(const char* text) {
    DeviceURI uri;
    std::string_view view(text);
    uri.kind = view.find("usb") != std::string_view::npos ? LinkKind::USB : LinkKind::Network;
    // Tested before the kind, so "file" wins over both links, while kind keeps the value set
    // above.
    if (view.find("file") != std::string_view::npos) {
        uri.status = DeviceURIStatus::NamesAFile;
    } else if (uri.kind == LinkKind::USB) {
        uri.status = parseUSB(view, uri);
    } else if (view.find('%') != std::string_view::npos) {
        uri.status = parseScoped(view, uri);
    } else {
        uri.status = parsePlain(view, uri);
    }
    return uri;
}

}  // namespace lumetor::zentrel
