#include "NetworkFields.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace lumetor::settings {

namespace {
constexpr unsigned kMaxIPv4Part = 255;
constexpr std::size_t kMaxIPv4PartDigits = 3;
}  // namespace

std::optional<IPv4Bytes> parseIPv4(std::string_view text) {
    IPv4Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i + 1 == bytes.size();
        // A dot must follow each of the first three parts and none the fourth: "10.1" fails at its
        // second part, "1.2.3.4.5" at its fourth.
        if (last != (dot == std::string_view::npos)) return std::nullopt;
        const std::string_view part = text.substr(0, dot);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so the end pointer must reach
        // the end of the part: "1a" fails. Leading zeros pass within three digits and read as
        // decimal, so "010" is 10.
        if (part.empty() || part.size() > kMaxIPv4PartDigits || error != std::errc() ||
            end != part.data() + part.size() || value > kMaxIPv4Part) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(value);
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return bytes;
}

bool ParseIPv4Bytes(std::string_view text, std::uint8_t (&destination)[4]) {
    const std::optional<IPv4Bytes> bytes = parseIPv4(text);
    if (!bytes) return false;
    std::memcpy(destination, bytes->data(), bytes->size());
    return true;
}

std::string ipv4Text(const std::uint8_t (&address)[4]) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) text += '.';
        text += std::to_string(address[i]);
    }
    return text;
}

bool isContiguousMask(const IPv4Bytes& mask) {
    const std::uint32_t bits = (std::uint32_t{mask[0]} << 24) | (std::uint32_t{mask[1]} << 16) |
                               (std::uint32_t{mask[2]} << 8) | std::uint32_t{mask[3]};
    // The zero bits, inverted, must be a run of ones from bit 0 up.
    const std::uint32_t zeros = ~bits;
    return (zeros & (zeros + 1)) == 0;
}

bool isIPv6Address(const std::string& text) {
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace lumetor::settings
