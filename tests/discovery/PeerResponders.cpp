/*
 * Plays the printers on the far side of the veth pair, answering the search and the status probe
 * over UDP. Both responders bind their sockets before they call ready(), so a probe sent after
 * that call finds them listening. Their loops have no exit; the peer process ends when NetnsPeer
 * kills it.
 */
#include "PeerResponders.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace lumetor::testing {
namespace {

constexpr unsigned short kSearchPort = 53550;
constexpr unsigned short kStatusPort = 49999;
// The pause keeps the replies arriving in the order of the list, on which the latest-first test
// relies.
constexpr auto kGapBetweenReplies = std::chrono::milliseconds(20);

// A UDP socket bound to `address` ("" for any IPv4 address), port `port`.
int boundSocket(const std::string& address, unsigned short port, int family = AF_INET) {
    // Returns -1 when the text is not a numeric address or the bind fails. An empty address
    // becomes a null host, which AI_PASSIVE turns into the wildcard address.
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.empty() ? nullptr : address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = socket(found->ai_family, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Keeps IPv4 probes away from the "::" socket, where they would show up as mapped addresses of
    // family AF_INET6.
    if (found->ai_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (fd >= 0 && bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    return fd;
}

int familyOf(const std::string& address) { return address.find(':') != std::string::npos ? AF_INET6 : AF_INET; }

}  // namespace

void runSearchResponder(const std::vector<SearchReply>& replies, const std::string& interfaceName,
                        const std::function<void()>& ready) {
    // Bound to the wildcard address because Linux does not deliver broadcasts to a socket bound to
    // one unicast address.
    const int v4 = boundSocket("", kSearchPort, AF_INET);
    const int v6 = boundSocket("::", kSearchPort, AF_INET6);
    ipv6_mreq group{};
    inet_pton(AF_INET6, "ff12::fb88:1", &group.ipv6mr_multiaddr);
    // The group is link-local, so the join has to name the interface; index 0 would leave the
    // choice to the kernel.
    group.ipv6mr_interface = if_nametoindex(interfaceName.c_str());
    setsockopt(v6, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group, sizeof group);
    // One sending socket per source address, bound before the peer says it is ready.
    std::vector<int> senders;
    // senders[i] belongs to replies[i], so a failed bind still takes its place as -1. A source
    // listed twice gets two sockets, each with an ephemeral port.
    for (const auto& reply : replies) senders.push_back(boundSocket(reply.source, 0, familyOf(reply.source)));
    ready();
    std::array<pollfd, 2> fds{pollfd{v4, POLLIN, 0}, pollfd{v6, POLLIN, 0}};
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) <= 0) continue;
        for (const auto& p : fds) {
            if (!(p.revents & POLLIN)) continue;
            uint8_t probe[64];
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = recvfrom(p.fd, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            // A probe is exactly 12 bytes with the command 0x20 after the four-byte id; other
            // datagrams are dropped without an answer.
            if (got != 12 || probe[4] != 0x20) continue;
            const std::string id(reinterpret_cast<const char*>(probe), 4);
            for (std::size_t i = 0; i < replies.size(); ++i) {
                // The family must match as well, since an IPv4 socket cannot send to an IPv6
                // client.
                if (replies[i].networkId != id || familyOf(replies[i].source) != from.ss_family) continue;
                sendto(senders[i], replies[i].text.data(), replies[i].text.size(), 0,
                       reinterpret_cast<sockaddr*>(&from), fromLength);
                std::this_thread::sleep_for(kGapBetweenReplies);
            }
        }
    }
}

void runStatusResponder(const std::string& address, const std::function<void()>& ready) {
    const int fd = boundSocket(address, kStatusPort, familyOf(address));
    ready();
    for (;;) {
        uint8_t request[64];
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // The request's content is not looked at: any datagram draws the block, which is zero
        // after its first four bytes. It is sent through the receiving socket, so its source is
        // the address and port that were probed.
        if (recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength) < 0) continue;
        uint8_t block[64] = {'P', 'C', 'L', 'F'};
        sendto(fd, block, sizeof block, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

}  // namespace lumetor::testing
