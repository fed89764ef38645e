// The UDP half of the network link: one request byte (the block code) to port
// 49999 of the printer, one datagram back holding the status block.

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "LinkProtocol.h"
#include "LinkWaits.h"
#include "NetInternal.h"
#include "libZentrel.h"

namespace lumetor::zentrel::net {

sockaddr_in revaddress{};
sockaddr_in bindaddress{};
sockaddr_in6 revaddress6{};
sockaddr_in6 bindaddress6{};

}  // namespace lumetor::zentrel::net

namespace {

using namespace lumetor::zentrel;
using namespace lumetor::zentrel::net;

// Creates reverse_sock with its receive time-out, bound to `local`; 1 or 0.
int openBoundUDPSocket(int family, const sockaddr* local, socklen_t localLength, std::chrono::milliseconds wait) {
    reverse_sock = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (reverse_sock < 0) {
        reverse_sock = -1;
        return 0;
    }
    if (!setSocketTimeout(reverse_sock, SO_RCVTIMEO, wait) || bind(reverse_sock, local, localLength) != 0) {
        close(reverse_sock);
        reverse_sock = -1;
        return 0;
    }
    return 1;
}

// Only the printer's own address may answer (any source port).
bool isFromPrinter(const sockaddr_storage& source) {
    if (isIPv6) {
        if (source.ss_family != AF_INET6) return false;
        const auto& from = reinterpret_cast<const sockaddr_in6&>(source);
        return memcmp(&from.sin6_addr, &revaddress6.sin6_addr, sizeof from.sin6_addr) == 0;
    }
    if (source.ss_family != AF_INET) return false;
    const auto& from = reinterpret_cast<const sockaddr_in&>(source);
    return from.sin_addr.s_addr == revaddress.sin_addr.s_addr;
}

// Receives the printer's datagram into block; a datagram from anyone else is
// dropped and the wait goes on until the receive time-out of the exchange.
long receiveFromPrinter(uint8_t* block, uint32_t length) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + (isIPv6 ? linkWaits().udpReceiveIPv6 : linkWaits().udpReceiveIPv4);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return 0;
        int ready = waitForSocket(reverse_sock, POLLIN, left);
        if (ready == 0) return 0;
        if (ready < 0) {
            writeDebugLog("Unable to read datagram\n");
            return 0;
        }
        sockaddr_storage source{};
        socklen_t sourceLength = sizeof source;
        ssize_t received =
            recvfrom(reverse_sock, block, length, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&source), &sourceLength);
        if (received < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            writeDebugLog("Unable to read datagram\n");
            return 0;
        }
        if (isFromPrinter(source)) return received;
        memset(block, 0, length);
    }
}

// Drops datagrams that arrived before this request (a late answer to an
// earlier one), so that they are never taken as its answer.
// Bounded, so a sender that never stops cannot hold the caller here.
constexpr int kMostQueuedDatagramsDropped = 64;

void dropQueuedDatagrams() {
    uint8_t scratch[kStatusBlockSize];
    for (int dropped = 0; dropped < kMostQueuedDatagramsDropped; ++dropped) {
        if (recv(reverse_sock, scratch, sizeof scratch, MSG_DONTWAIT) < 0) return;
    }
}

}  // namespace

extern "C" {

bool InitUDPConnect(const char* address, const char* scope) {
    if (address == nullptr) return false;
    isIPv6 = addressIsIPv6(address);
    if (isIPv6) return InitUDPConnect_IPv6(address, scope) == 1;
    return InitUDPConnect_IPv4(ipv4HostOrder(address)) == 1;
}

int InitUDPConnect_IPv4(uint32_t addressHostOrder) {
    revaddress = sockaddr_in{};
    revaddress.sin_family = AF_INET;
    revaddress.sin_port = htons(kLinkPort);
    revaddress.sin_addr.s_addr = htonl(addressHostOrder);
    bindaddress = sockaddr_in{};
    bindaddress.sin_family = AF_INET;
    bindaddress.sin_addr.s_addr = htonl(INADDR_ANY);
    return openBoundUDPSocket(AF_INET, reinterpret_cast<const sockaddr*>(&bindaddress), sizeof bindaddress,
                              linkWaits().udpReceiveIPv4);
}

int InitUDPConnect_IPv6(const char* address, const char* scope) {
    revaddress6 = sockaddr_in6{};
    revaddress6.sin6_family = AF_INET6;
    revaddress6.sin6_port = htons(kLinkPort);
    // A text that does not convert is refused: the unspecified address it would
    // leave behind reaches the local host on Linux.
    if (!ipv6FromText(address, &revaddress6.sin6_addr)) return 0;
    if (scope != nullptr && scope[0] != '\0') revaddress6.sin6_scope_id = getScopeID(scope);
    bindaddress6 = sockaddr_in6{};
    bindaddress6.sin6_family = AF_INET6;
    bindaddress6.sin6_addr = in6addr_any;
    return openBoundUDPSocket(AF_INET6, reinterpret_cast<const sockaddr*>(&bindaddress6), sizeof bindaddress6,
                              linkWaits().udpReceiveIPv6);
}

long UDPRead(uint8_t* block, uint32_t length) {
    if (reverse_sock == -1) return 0;
    // The request byte is block[4]: a shorter block has none.
    if (block == nullptr || length <= kBlockCodeOffset) return 0;
    const uint8_t code = block[kBlockCodeOffset];
    dropQueuedDatagrams();
    ssize_t sent;
    if (isIPv6) {
        sent = sendto(reverse_sock, &code, 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&revaddress6),
                      sizeof revaddress6);
    } else {
        sent = sendto(reverse_sock, &code, 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&revaddress),
                      sizeof revaddress);
    }
    if (sent < 0) {
        writeDebugLog("Unable to send datagram\n");
        return 0;
    }
    memset(block, 0, length);
    return receiveFromPrinter(block, length);
}

}  // extern "C"
