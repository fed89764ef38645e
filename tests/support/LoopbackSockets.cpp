/*
 * Builds an IPv4 address and binds a new UDP or TCP socket to it; the caller owns the returned
 * descriptor and must close it.
 */
#include "LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lumetor::testing {

namespace {

sockaddr_in ipv4Address(const char* address, uint16_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address, &where.sin_addr);
    return where;
}

}  // namespace

int boundUdpSocket(const char* address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in where = ipv4Address(address, port);
    // The descriptor is tested first, so bind is not reached after a failed socket().
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

int listeningTcpSocket(const char* address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    // Has to come before bind: otherwise connections of an earlier run still in TIME_WAIT can make
    // bind fail with EADDRINUSE.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in where = ipv4Address(address, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace lumetor::testing
