#pragma once
// Checks what the user types into an address, name, password or number field.
// Each formatter checks one input kind (0 to 27), fixed when it is made; it
// never changes the text, it only answers whether the text may stand. All
// tests are on the bytes of the UTF-8 text, so any non-ASCII character fails
// every character class.

#include <cstdint>
#include <string_view>

namespace lumetor::formatter {

class InputFormatter {
public:
    // Kinds that the windows attach to their fields.
    enum Kind : int32_t {
        kIPv6Groups = 0,
        kIPv4Host = 1,
        kDigits = 2,
        kAnyText = 3,
        kPrinterAddress = 4,
        kShortNumber = 5,
        kIPv6DomainName = 6,
        kHostName = 7,
        kBytes32 = 8,
        kBytes64 = 9,
        kBytes15 = 10,
        kAccessCode = 11,
        kQuotedFree32 = 12,
        kQuotedFree64 = 13,
        kQuotedFree15 = 14,
        kQuotedFree127 = 15,
        kQuotedFree31 = 16,
        kDomainName = 17,
        kIPv4Mask = 18,
        kSnmpManager = 19,
        kSsid = 20,
        kWepAscii = 21,
        kWepHex = 22,
        kWpaPassphrase = 23,
        kSmtpServer = 24,
        kPrefixLength = 25,
        kWifiDirectPassword = 26,
        kPort = 27,
    };

    explicit InputFormatter(int32_t inputType) : inputType_(inputType) {}

    int32_t inputType() const { return inputType_; }
    bool isValid(std::string_view text) const { return isValidInput(text, inputType_); }

    // An empty text passes every kind; a kind outside 0 to 27 passes every text.
    static bool isValidInput(std::string_view text, int32_t kind);

    // Kind 4: an IPv4 or IPv6 address, the latter optionally followed by "%"
    // and the name of a local interface.
    static bool checkInputIPAddress(std::string_view text);
    // The letters an address of kind 4 may hold before its "%": A to F (either
    // case), and the signs "%", "." and ":".
    static bool isValidIPv6Alpha(char c);

private:
    int32_t inputType_;
};

}  // namespace lumetor::formatter
