/*
 * Converts between numeric address text and socket addresses for the emulator's sockets, in both
 * directions and without any name lookup.
 */
#include "EmulatorAddress.h"

#include <netdb.h>
#include <netinet/in.h>

#include <cstring>

namespace lumetor::emulator {

std::optional<SocketAddress> numericAddress(const std::string& text, uint16_t port) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(text.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return std::nullopt;
    SocketAddress result;
    // sockaddr_storage is large enough for every address family. The copy has to be made before
    // freeaddrinfo releases the original.
    std::memcpy(&result.storage, found->ai_addr, found->ai_addrlen);
    result.length = found->ai_addrlen;
    freeaddrinfo(found);
    return result;
}

// Returns an empty string when the address cannot be converted.
std::string addressText(const sockaddr_storage& address) {
    char host[NI_MAXHOST] = {};
    socklen_t length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
        return {};
    }
    return host;
}

// The port is stored in network byte order and returned in host order; a family other than IPv4
// and IPv6 gives 0.
uint16_t addressPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    return 0;
}

}  // namespace lumetor::emulator
