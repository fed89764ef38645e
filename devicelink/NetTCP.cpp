// The TCP half of the network link: a connection to port 49999 of the printer,
// made at the first write, that carries setting records; nothing is read back.
//
// The socket is non-blocking from the connect on, and Linux ignores SO_SNDTIMEO
// and SO_RCVTIMEO on a non-blocking socket, so every send and receive waits
// for readiness itself, up to the same 2 s.

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LinkWaits.h"
#include "NetInternal.h"
#include "libZentrel.h"

namespace {

using namespace lumetor::zentrel::net;
using lumetor::zentrel::linkWaits;

bool createForwardSocket(int family) {
    forward_sock = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (forward_sock >= 0) return true;
    forward_sock = -1;
    writeDebugLog("Unable to create TCP socket\n");
    return false;
}

void setForwardSocketOptions() {
    setSocketTimeout(forward_sock, SO_SNDTIMEO, linkWaits().tcpTransfer);
    setSocketTimeout(forward_sock, SO_RCVTIMEO, linkWaits().tcpTransfer);
    int receiveBuffer = kTCPReceiveBufferBytes;
    setsockopt(forward_sock, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    int flags = fcntl(forward_sock, F_GETFL);
    if (flags != -1) fcntl(forward_sock, F_SETFL, flags | O_NONBLOCK);
}

// Connects forward_sock to peer, waiting up to the connect wait (6 s); a failed connect leaves no
// socket behind, so the next write connects anew.
int connectForwardSocket(const sockaddr* peer, socklen_t peerLength) {
    setForwardSocketOptions();
    bool connected = connect(forward_sock, peer, peerLength) == 0;
    if (!connected && errno != EINPROGRESS && errno != EINTR) {
        int error = errno;
        writeDebugLog("Error in connection() %d - %s\n", error, strerror(error));
    } else if (!connected) {
        if (waitForSocket(forward_sock, POLLIN | POLLOUT, linkWaits().tcpConnect) != 1) {
            int error = errno;
            writeDebugLog("Timeout or error() %d - %s\n", error, strerror(error));
        } else {
            writeDebugLog("Select OK!\n");
            int pending = 0;
            socklen_t pendingLength = sizeof pending;
            if (getsockopt(forward_sock, SOL_SOCKET, SO_ERROR, &pending, &pendingLength) != 0) pending = errno;
            if (pending == 0) {
                connected = true;
            } else {
                writeDebugLog("Error in connection() %d - %s\n", pending, strerror(pending));
            }
        }
    }
    if (!connected) {
        close(forward_sock);
        forward_sock = -1;
        return 0;
    }
    writeDebugLog("Connect Succssful!...\n");
    return 1;
}

// One send or receive on the non-blocking socket, waiting up to the transfer
// wait (2 s) for it to be ready. -1 on failure (errno set; ETIMEDOUT when the wait ran out).
template <typename Transfer>
ssize_t transferWhenReady(short events, Transfer transfer) {
    for (;;) {
        ssize_t count = transfer();
        if (count >= 0) return count;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (waitForSocket(forward_sock, events, linkWaits().tcpTransfer) != 1) return -1;
    }
}

ssize_t receiveSome(uint8_t* buffer, size_t size) {
    return transferWhenReady(POLLIN, [&] { return recv(forward_sock, buffer, size, 0); });
}

void logReadStart(uint32_t size) {
    writeDebugLog("===Enter in TCPRead()===\n");
    writeDebugLog("TCPRead: require  %d byte\n", static_cast<int>(size));
}

}  // namespace

extern "C" {

bool InitTCPConnect(const char* address, uint16_t port, const char* scope) {
    if (address == nullptr) return false;
    isIPv6 = addressIsIPv6(address);
    if (isIPv6) return InitTCPConnect_IPv6(address, port, scope) == 1;
    return InitTCPConnect_IPv4(ipv4HostOrder(address), port) == 1;
}

int InitTCPConnect_IPv4(uint32_t addressHostOrder, uint16_t port) {
    writeDebugLog("===Enter in InitTCPConnect_IPv4()===\n");
    if (forward_sock != -1) return 1;
    if (!createForwardSocket(AF_INET)) return 0;
    sockaddr_in stAddress{};
    stAddress.sin_family = AF_INET;
    stAddress.sin_addr.s_addr = htonl(addressHostOrder);
    stAddress.sin_port = htons(port);
    writeDebugLog("stAddress.sin_addr.s_addr is 0x%08x\n", stAddress.sin_addr.s_addr);
    writeDebugLog("stAddress.sin_port is %d\n", stAddress.sin_port);
    writeDebugLog("struct stAddress is 0x");
    writeDebugLog("\n");
    return connectForwardSocket(reinterpret_cast<const sockaddr*>(&stAddress), sizeof stAddress);
}

int InitTCPConnect_IPv6(const char* address, uint16_t port, const char* scope) {
    writeDebugLog("===Enter in InitTCPConnect_IPv6()===\n");
    if (forward_sock != -1) return 1;
    sockaddr_in6 stAddress{};
    // Refused before any socket exists: see InitUDPConnect_IPv6.
    if (!ipv6FromText(address, &stAddress.sin6_addr)) return 0;
    if (!createForwardSocket(AF_INET6)) return 0;
    stAddress.sin6_family = AF_INET6;
    stAddress.sin6_port = htons(port);
    bool hasScope = scope != nullptr && scope[0] != '\0';
    stAddress.sin6_scope_id = getScopeID(hasScope ? scope : kDefaultIPv6ScopeName);
    writeDebugLog("\n");
    return connectForwardSocket(reinterpret_cast<const sockaddr*>(&stAddress), sizeof stAddress);
}

long TCPWrite(const uint8_t* buffer, long length) {
    if (buffer == nullptr || forward_sock == -1 || length < 0) return 0;
    writeDebugLog("===Enter in TCPWrite()===\n");
    long sent = 0;
    while (sent < length) {
        ssize_t count = transferWhenReady(POLLOUT, [&] {
            return send(forward_sock, buffer + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        });
        if (count < 0) {
            writeDebugLog("Failure to TCPWrite!\n");
            return 0;
        }
        sent += count;
    }
    writeDebugLog("TCPWrite: Success to Write %ld byte\n", sent);
    return sent;
}

long TCPRead(uint8_t* buffer, uint32_t size) {
    if (buffer == nullptr || forward_sock == -1) return 0;
    logReadStart(size);
    ssize_t received = receiveSome(buffer, size);
    writeDebugLog("TCPRead: recv %zd byte a time\n", received);
    if (received < 0) {
        writeDebugLog("Failure to TCPRead!\n");
        received = 0;
    }
    writeDebugLog("TCPRead: Success to Get %ld byte\n", static_cast<long>(received));
    return received;
}

long TCPRead2(uint8_t* buffer, uint32_t size) {
    if (buffer == nullptr || forward_sock == -1) return 0;
    logReadStart(size);
    uint32_t total = 0;
    while (total < size) {
        ssize_t received = receiveSome(buffer + total, size - total);
        writeDebugLog("TCPRead: recv %zd byte a time\n", received);
        // A receive of 0 bytes: the printer closed the connection, nothing more comes.
        if (received <= 0) {
            writeDebugLog("Failure to TCPRead!\n");
            writeDebugLog("TCPRead: Success to Get %ld byte\n", 0L);
            return 0;
        }
        total += static_cast<uint32_t>(received);
    }
    writeDebugLog("TCPRead: Success to Get %ld byte\n", static_cast<long>(total));
    return total;
}

}  // extern "C"
