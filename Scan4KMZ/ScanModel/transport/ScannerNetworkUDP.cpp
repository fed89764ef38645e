/*
 * Opens the UDP socket for the information query and runs one request and reply over it. Opening
 * works out the peer address, stores it in the shared network state and puts a freshly bound
 * socket in reverse_sock; the exchange needs both, so an open must come first. The opening
 * functions answer 1 or 0, while the exchange answers a byte count, 0 or -1.
 */
#include "DeadlinePoll.h"
#include "ScannerAddress.h"
#include "ScannerNetwork.h"
#include "ScannerNetworkState.h"
#include "ScannerShared.h"
#include "ScannerTransport.h"
#include "ScannerWaits.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace lumetor::scan {

namespace {

using Clock = std::chrono::steady_clock;

// Splits the wait into whole seconds and leftover microseconds: 1500 ms becomes 1 s and 500000 us.
void setReceiveTimeout(int fd, std::chrono::milliseconds wait) {
    timeval tv{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>((wait.count() % 1000) * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Creates the datagram socket for the stored peer, bound to any address, port 0.
int openUDPSocket(const ScannerSocketAddress& peer, std::chrono::milliseconds receiveTimeout) {
    // Closes the socket of an earlier open first; overwriting reverse_sock would otherwise leak
    // its descriptor.
    CloseUDPConnect();
    reverse_sock = socket(peer.isIPv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (reverse_sock == -1) {
        writeDebugLog("Unable to create UDP socket\n");
        return 0;
    }
    setReceiveTimeout(reverse_sock, receiveTimeout);
    // Zeroed storage leaves the port at 0, so the system picks a free local port.
    sockaddr_storage local{};
    socklen_t localLength = 0;
    if (peer.isIPv6) {
        auto& a6 = reinterpret_cast<sockaddr_in6&>(local);
        a6.sin6_family = AF_INET6;
        a6.sin6_addr = in6addr_any;
        localLength = sizeof a6;
    } else {
        auto& a4 = reinterpret_cast<sockaddr_in&>(local);
        a4.sin_family = AF_INET;
        a4.sin_addr.s_addr = htonl(INADDR_ANY);
        localLength = sizeof a4;
    }
    if (bind(reverse_sock, reinterpret_cast<const sockaddr*>(&local), localLength) != 0) {
        writeDebugLog("Unable to bind socket\n");
        return 0;
    }
    return 1;
}

}  // namespace

int InitScanUDPConnect_IPv6(const char* address, uint16_t port, const char* scopeName) {
    auto& state = scannerNetworkState();
    // A failed conversion also clears the peer of an earlier open, so UDPRequestReply then answers
    // -1 instead of sending to the old address.
    state.udpPeer = makeScannerSocketAddress(address ? address : "", port, scopeName ? scopeName : "");
    if (!state.udpPeer) {
        writeDebugLog("Fail to get IPv6 address!\n");
        return 0;
    }
    return openUDPSocket(*state.udpPeer, scannerTransportWaits().udpReceiveIPv6);
}

int InitScanUDPConnect(const char* address, uint16_t port) {
    auto& state = scannerNetworkState();
    const std::string text(address ? address : "");
    state.isIPv6 = scannerAddressIsIPv6(text);
    if (state.isIPv6) {
        std::string host, scope;
        splitScannerScope(text, host, scope);
        return InitScanUDPConnect_IPv6(host.c_str(), port, scope.empty() ? nullptr : scope.c_str());
    }
    state.udpPeer = makeScannerSocketAddress(text, port, {});
    if (!state.udpPeer) {
        writeDebugLog("Fail to get IPv4 address!\n");
        return 0;
    }
    return openUDPSocket(*state.udpPeer, scannerTransportWaits().udpReceiveIPv4);
}

int64_t UDPRequestReply(const void* request, uint32_t requestLength, void* reply, uint32_t replyLength) {
    auto& state = scannerNetworkState();
    if (reverse_sock == -1 || !state.udpPeer) return -1;
    const auto& waits = scannerTransportWaits();
    const ScannerSocketAddress& peer = *state.udpPeer;
    // The socket is not connected, so each send names the peer. A count other than requestLength
    // is treated as a failed send.
    if (sendto(reverse_sock, request, requestLength, 0, peer.raw(), peer.length) !=
        static_cast<ssize_t>(requestLength)) {
        writeDebugLog("Unable to send datagram\n");
        return -1;
    }
    // Without a reply the caller finds zeros here, not bytes of an earlier exchange.
    if (reply != nullptr) std::memset(reply, 0, replyLength);

    // Only the scanner's own address may answer; anything else is not the
    // reply and the wait goes on for what is left of it.
    // The wait goes in slices so that a stop of the information query ends it at once.
    const auto deadline = Clock::now() + waits.udpReply;
    int64_t answer = 0;
    for (;;) {
        // Every continue below comes back through this check, so stray datagrams cannot stretch
        // the wait. Leaving here keeps the answer at 0.
        if (Clock::now() >= deadline || Scanner_InfoExchangeLimitReached()) break;
        // With the default 2000 ms wait and 100 ms slices, the read limit is looked at about 20
        // times; the minimum keeps the last slice from passing the deadline.
        const auto sliceEnd = std::min(deadline, Clock::now() + waits.readLimitCheck);
        const auto ready = lumetor::platform::pollUntil(reverse_sock, POLLIN, sliceEnd);
        if (ready == lumetor::platform::PollOutcome::TimedOut) continue;
        if (ready == lumetor::platform::PollOutcome::Failed) {
            writeDebugLog("Unable to read datagram\n");
            answer = -1;
            break;
        }
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        // MSG_DONTWAIT matters when poll reported data that is then gone: a blocking receive could
        // sit out the socket's own time-out, past the deadline.
        const ssize_t r = recvfrom(reverse_sock, reply, replyLength, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender),
                                   &senderLength);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            writeDebugLog("Unable to read datagram\n");
            answer = -1;
            break;
        }
        if (!peer.sameHost(sender)) {
            // The stray datagram is already in the buffer; a shorter genuine reply would leave its
            // tail behind.
            if (reply != nullptr) std::memset(reply, 0, replyLength);
            continue;
        }
        // An empty datagram from the scanner gives 0 too, the same as no reply.
        answer = r;
        break;
    }
    // Back to the 5 s of an IPv4 open, for an IPv6 socket too.
    setReceiveTimeout(reverse_sock, waits.udpReceiveIPv4);
    return answer;
}

}  // namespace lumetor::scan
