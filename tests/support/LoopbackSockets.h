#pragma once
// Sockets a test opens on its own loopback address (IPv4), to stand in for a
// printer or a scanner that the code under test talks to.

#include <cstdint>

namespace lumetor::testing {

// A UDP socket bound to address:port (0 for any port), or -1 when the bind fails.
int boundUdpSocket(const char* address, uint16_t port);

// A TCP socket listening on address:port for one connection, or -1 when the
// bind or the listen fails. The port may be bound again at once after a test.
int listeningTcpSocket(const char* address, uint16_t port);

}  // namespace lumetor::testing
