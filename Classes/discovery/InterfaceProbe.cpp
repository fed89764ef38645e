/*
 * Checks whether a device answers a one-byte UDP probe, and uses that to find the interface that
 * leads to an address. FindInterfaceForAddress walks the system's interfaces and calls
 * ProbeStatusPort for each name. That call builds the target, sends the probe and lets awaitReply
 * wait for an answer, repeating until one comes or the tries run out. The first interface with an
 * answer ends the walk.
 */
#include "InterfaceProbe.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "DeadlinePoll.h"
#include "NetworkInterfaces.h"

namespace lumetor::discovery {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kLinkProbeByte = 0;
// The content of a reply is not looked at, so a longer datagram may be cut off here and still
// counts.
constexpr std::size_t kMaxStatusReply = 64;

struct Target {
    sockaddr_storage address{};
    socklen_t length = 0;
};

std::optional<Target> makeTarget(std::string_view address, std::string_view interfaceName) {
    Target target;
    const std::string text(address);
    // A colon occurs in every IPv6 text and in no dotted IPv4 text, so it decides the family.
    if (address.find(':') != std::string_view::npos) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(target.address);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(kStatusPort);
        if (inet_pton(AF_INET6, text.c_str(), &in6.sin6_addr) != 1) return std::nullopt;
        // Ties a link-local address to one interface. An unknown name gives index 0, which means
        // no particular scope.
        in6.sin6_scope_id = if_nametoindex(std::string(interfaceName).c_str());
        target.length = sizeof(sockaddr_in6);
    } else {
        auto& in4 = reinterpret_cast<sockaddr_in&>(target.address);
        in4.sin_family = AF_INET;
        in4.sin_port = htons(kStatusPort);
        if (inet_pton(AF_INET, text.c_str(), &in4.sin_addr) != 1) return std::nullopt;
        target.length = sizeof(sockaddr_in);
    }
    return target;
}

// Compares the address but not the port, so an answer sent from another port of the device counts
// as well.
bool isFrom(const sockaddr_storage& sender, const Target& target) {
    if (sender.ss_family != target.address.ss_family) return false;
    if (sender.ss_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(sender).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(target.address).sin6_addr, sizeof(in6_addr)) == 0;
    return reinterpret_cast<const sockaddr_in&>(sender).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in&>(target.address).sin_addr.s_addr;
}

// Waits until `deadline` for a datagram from the target.
bool awaitReply(int fd, const Target& target, Clock::time_point deadline) {
    uint8_t buffer[kMaxStatusReply];
    for (;;) {
        if (Clock::now() >= deadline) return false;
        if (lumetor::platform::pollUntil(fd, POLLIN, deadline) != lumetor::platform::PollOutcome::Ready) return false;
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t got =
            ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        // Zero is a valid length for a datagram, so an empty one from the target also proves that
        // it is there.
        if (got >= 0 && isFrom(sender, target)) return true;
        // Passing errors and datagrams from other senders lead back to the wait with the same
        // deadline, so stray traffic cannot prolong it.
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    }
}

}  // namespace

bool ProbeStatusPort(std::string_view address, std::string_view interfaceName, StatusProbeTiming timing) {
    const auto target = makeTarget(address, interfaceName);
    if (!target) return false;
    // One socket serves all tries, so a late answer to the first probe is still picked up while
    // waiting after the second.
    const int fd = ::socket(target->address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    for (int attempt = 0; attempt < timing.tries && !answered; ++attempt) {
        const uint8_t probe = kLinkProbeByte;
        // A failed send uses up a try without waiting, so an interface that cannot send is done
        // quickly.
        if (::sendto(fd, &probe, sizeof probe, 0, reinterpret_cast<const sockaddr*>(&target->address),
                     target->length) != 1)
            continue;
        // Each try gets a fresh deadline; with the default timing a silent interface takes up to 5
        // x 1000 ms.
        answered = awaitReply(fd, *target, Clock::now() + timing.replyWait);
    }
    ::close(fd);
    return answered;
}

std::optional<std::string> FindInterfaceForAddress(std::string_view address, StatusProbeTiming timing) {
    const auto entries = readInterfaceList();
    if (!entries) return std::nullopt;
    // A name is listed once per address family; probe each interface once.
    std::vector<std::string> tried;
    std::vector<std::string> upWithIPv6;
    for (const auto& entry : *entries) {
        if (entry.isLoopback()) continue;
        // Has to come before the check of tried: when an interface lists its IPv4 entry first, its
        // later IPv6 entry would otherwise be skipped and be missing from the fallback.
        if (entry.family == AF_INET6 && entry.isUp() &&
            std::find(upWithIPv6.begin(), upWithIPv6.end(), entry.name) == upWithIPv6.end())
            upWithIPv6.push_back(entry.name);
        if (std::find(tried.begin(), tried.end(), entry.name) != tried.end()) continue;
        tried.push_back(entry.name);
        if (ProbeStatusPort(address, entry.name, timing)) return entry.name;
    }
    // With two or more candidates the choice would be a guess, so the result is then none.
    if (upWithIPv6.size() == 1) return upWithIPv6.front();
    return std::nullopt;
}

}  // namespace lumetor::discovery
