#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>

namespace lumetor::scan {

// A scanner's network address as a socket address: IPv4 in dotted numbers,
// or IPv6 with an optional "%" and the local interface name. Names are never
// resolved.
struct ScannerSocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    bool isIPv6 = false;

    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage); }
    // Same host as the given sender (the port is not compared).
    bool sameHost(const sockaddr_storage& sender) const;
};

bool scannerAddressIsIPv6(const std::string& address);

// scopeName: the interface name for an IPv6 address (empty: none). An unknown
// interface name or an address that does not convert gives no value.
std::optional<ScannerSocketAddress> makeScannerSocketAddress(const std::string& address, uint16_t port,
                                                             const std::string& scopeName);

// Splits "addr%ifname" at the first "%".
void splitScannerScope(const std::string& text, std::string& address, std::string& scopeName);

}  // namespace lumetor::scan
