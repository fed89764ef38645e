/*
 * Turns a scanner's address text into a socket address and compares a datagram's sender with it. A
 * text with a colon is taken as IPv6, and its interface name is split off first, since the
 * conversion takes the two parts separately. Either conversion yields a complete address with its
 * length and family flag, or no value at all.
 */
#include "ScannerAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>

namespace lumetor::scan {

bool ScannerSocketAddress::sameHost(const sockaddr_storage& sender) const {
    // The family has to match before the storage is read as one of the two address layouts below.
    if (sender.ss_family != storage.ss_family) return false;
    if (isIPv6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(storage);
        const auto& b = reinterpret_cast<const sockaddr_in6&>(sender);
        return std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
    }
    const auto& a = reinterpret_cast<const sockaddr_in&>(storage);
    const auto& b = reinterpret_cast<const sockaddr_in&>(sender);
    return a.sin_addr.s_addr == b.sin_addr.s_addr;
}

bool scannerAddressIsIPv6(const std::string& address) { return address.find(':') != std::string::npos; }

void splitScannerScope(const std::string& text, std::string& address, std::string& scopeName) {
    // Only the first "%" splits: "a%b%c" gives "a" and "b%c", and a trailing "%" gives an empty
    // scope name, which counts as none.
    const auto percent = text.find('%');
    if (percent == std::string::npos) {
        address = text;
        scopeName.clear();
        return;
    }
    address = text.substr(0, percent);
    scopeName = text.substr(percent + 1);
}

std::optional<ScannerSocketAddress> makeScannerSocketAddress(const std::string& address, uint16_t port,
                                                             const std::string& scopeName) {
    ScannerSocketAddress out;
    if (scannerAddressIsIPv6(address)) {
        auto& a6 = reinterpret_cast<sockaddr_in6&>(out.storage);
        a6.sin6_family = AF_INET6;
        a6.sin6_port = htons(port);
        if (inet_pton(AF_INET6, address.c_str(), &a6.sin6_addr) != 1) return std::nullopt;
        if (!scopeName.empty()) {
            const unsigned index = if_nametoindex(scopeName.c_str());
            // if_nametoindex answers 0 for an unknown interface, and 0 in sin6_scope_id means that
            // no scope is set.
            if (index == 0) return std::nullopt;
            a6.sin6_scope_id = index;
        }
        out.length = sizeof a6;
        out.isIPv6 = true;
        return out;
    }
    // scopeName plays no part for IPv4, and isIPv6 keeps its default of false.
    auto& a4 = reinterpret_cast<sockaddr_in&>(out.storage);
    a4.sin_family = AF_INET;
    a4.sin_port = htons(port);
    // The classic conversion, which also takes shortened forms such as 10.1.
    if (inet_aton(address.c_str(), &a4.sin_addr) == 0) return std::nullopt;
    out.length = sizeof a4;
    return out;
}

}  // namespace lumetor::scan
