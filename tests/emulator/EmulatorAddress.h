// Numeric socket addresses for the emulator: "127.0.1.5", "::1", "fe80::2%veth0".
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumetor::emulator {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    int family() const { return storage.ss_family; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// No name is resolved; nullopt when the text is not a numeric address.
std::optional<SocketAddress> numericAddress(const std::string& text, uint16_t port);

// "address" of a socket address, without the port (IPv6 with its scope).
std::string addressText(const sockaddr_storage& address);
uint16_t addressPort(const sockaddr_storage& address);

}  // namespace lumetor::emulator
